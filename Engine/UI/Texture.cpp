/*
 * Keeps an image in memory as rows of four-byte RGBA pixels, row after row without padding. Pixel
 * writes, fills, block copies and resizes raise a version number, by which a holder of the texture
 * can notice changed content. Coordinates outside the image are ignored or clipped, whereas
 * non-positive sizes throw.
 */
#include "Engine/UI/Texture.h"
#include "Engine/Core/Maths.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Engine/Core/Errors.h"

namespace Engine::UI {

namespace {
// Atomic, so textures constructed on different threads draw different ids; counting starts at 1.
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)), id_(nextTextureId++) {
    if (width <= 0 || height <= 0)
        throw ArgumentOutOfRangeError("Texture size must be positive, got " + std::to_string(width) + "x" +
                                      std::to_string(height));
    // Widened before multiplying so large sizes do not overflow int; new pixels are transparent
    // black.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(name));
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built on first use, with thread-safe initialisation. Callers share this one instance, so
    // drawing into it changes it for everyone.
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, "White");
        t->Fill({255, 255, 255, 255});
        return t;
    }();
    return white;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::size_t i = (Math::Slot(y) * Math::Slot(width_) + Math::Slot(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (Math::Slot(y) * Math::Slot(width_) + Math::Slot(x)) * 4;
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
    ++version_;
}

void Texture::Fill(Color32 color) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    ++version_;
}

// The source must hold width * height tightly packed RGBA pixels, even when part of the block
// falls outside. A null source or a block entirely outside leaves the version untouched.
void Texture::Write(int x, int y, int width, int height, const std::uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        // Source offsets count from the unclipped corner: with x = -2 and width = 5, each row
        // skips two source pixels and copies three to column 0.
        const std::uint8_t* src = rgba + (Math::Slot(row - y) * Math::Slot(width) + Math::Slot(x0 - x)) * 4;
        std::uint8_t* dst = pixels_.data() + (Math::Slot(row) * Math::Slot(width_) + Math::Slot(x0)) * 4;
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
    }
    ++version_;
}

// Keeps the overlap anchored at pixel (0, 0) and zeroes any added area. The new buffer is filled
// before members change, so a failed allocation leaves the texture intact.
void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) throw ArgumentOutOfRangeError("Texture size must be positive");
    std::vector<std::uint8_t> next(Math::Slot(width) * Math::Slot(height) * 4, 0);
    const int w = std::min(width, width_), h = std::min(height, height_);
    // Rows are copied singly because the strides differ: from 2x2 to 3x3, 8 bytes go into each
    // 12-byte row.
    for (int row = 0; row < h; ++row)
        std::memcpy(next.data() + Math::Slot(row) * Math::Slot(width) * 4,
                    pixels_.data() + Math::Slot(row) * Math::Slot(width_) * 4, Math::Slot(w) * 4);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    ++version_;
}

} // namespace Engine::UI
