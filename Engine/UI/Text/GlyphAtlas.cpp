/*
 * Packs rasterised glyphs into one texture and remembers where each one went. Get looks up the
 * key, and on a miss rasterises, asks Allocate for room and writes the pixels. Allocate fills
 * horizontal shelves and calls Grow when none has room; if that fails too, Get clears the atlas
 * and tries once more. Pixel rectangles survive growth but not a clear, which is what the
 * generation number tells callers.
 */
#include "Engine/UI/Text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/UI/Text/FontFace.h"

namespace Engine::UI {

namespace {
constexpr int Padding = 1;
// The top rows reserved for the white block.
constexpr int ReservedHeight = 4;
} // namespace

// Mixes in the same four fields that the key's equality compares, so equal keys hash alike.
std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.Face);
    h ^= (static_cast<std::size_t>(k.Glyph) + std::size_t{0x9e3779b97f4a7c15ull} + (h << 6) + (h >> 2));
    h ^= (static_cast<std::size_t>(k.PixelSize) * std::size_t{0x100000001b3ull} + (h << 6) + (h >> 2));
    h ^= (static_cast<std::size_t>(k.Embolden) + (h << 6) + (h >> 2));
    return h;
}

// The maximum is raised to the initial size if it is smaller, so the starting texture is not over
// its own limit.
GlyphAtlas::GlyphAtlas(int initialSize, int maximumSize) : maximumSize_(std::max(initialSize, maximumSize)) {
    texture_ = Texture::Create(std::max(16, initialSize), std::max(16, initialSize), "GlyphAtlas");
    Reset();
}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas* atlas = new GlyphAtlas();
    return *atlas;
}

void GlyphAtlas::Reset() {
    texture_->Fill({255, 255, 255, 0});
    // The white block: 4x4 opaque pixels at the origin.
    for (int y = 0; y < ReservedHeight; ++y)
        for (int x = 0; x < ReservedHeight; ++x) texture_->SetPixel(x, y, {255, 255, 255, 255});
    shelves_.clear();
    // Shelves start at row 5, above the white block and a gap of one pixel.
    nextShelfY_ = ReservedHeight + Padding;
    entries_.clear();
}

void GlyphAtlas::Clear() {
    Reset();
    // Rectangles taken before this point now refer to erased pixels; the new number lets their
    // holders notice.
    ++generation_;
}

bool GlyphAtlas::Grow() {
    const int w = texture_->Width(), h = texture_->Height();
    if (w >= maximumSize_ && h >= maximumSize_) return false;
    // Growing keeps every glyph's pixel position, so laid-out text stays valid.
    if (h <= w && h < maximumSize_) {
        // The shorter side doubles, height first on a tie: 512x512, 512x1024, 1024x1024. Texture
        // coordinates worked out from pixel positions must use the new size.
        texture_->Resize(w, std::min(maximumSize_, h * 2));
    } else {
        texture_->Resize(std::min(maximumSize_, w * 2), h);
    }
    // New pixels must be transparent white, like the rest.
    auto& pixels = texture_->MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Colour under zero alpha still counts in linear filtering, where dark values would tint
        // glyph edges.
        if (pixels[i + 3] == 0) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        }
    }
    texture_->MarkChanged();
    return true;
}

bool GlyphAtlas::Allocate(int width, int height, int& x, int& y) {
    // Padding goes on both sides, so a 10x12 glyph takes a 12x14 cell and filtering does not pick
    // up its neighbour.
    const int w = width + Padding * 2, h = height + Padding * 2;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The best-fitting shelf with room.
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves_) {
            // The upper limit keeps small glyphs out of tall shelves: a cell 14 high accepts
            // shelves from 14 to 23.
            if (shelf.Height >= h && shelf.Height <= h + h / 2 + 2 && shelf.X + w <= texture_->Width()) {
                if (!best || shelf.Height < best->Height) best = &shelf;
            }
        }
        if (best) {
            x = best->X + Padding;
            y = best->Y + Padding;
            best->X += w;
            return true;
        }
        if (nextShelfY_ + h <= texture_->Height() && w <= texture_->Width()) {
            // The shelf's height is fixed by its first glyph, and X starts at w because that
            // glyph's cell is already taken.
            shelves_.push_back({nextShelfY_, h, w});
            x = Padding;
            y = nextShelfY_ + Padding;
            nextShelfY_ += h;
            return true;
        }
        // After growing, the loop searches again: added width can reopen old shelves, and added
        // height makes room for a new one.
        if (!Grow()) return false;
    }
    return false;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const FontFace& face, unsigned glyphIndex, int pixelSize, float embolden) {
    // Embolden is keyed as a whole number of ten-thousandths of an em, so 0.015 becomes 150 and
    // float noise does not create duplicates.
    const Key key{&face, glyphIndex, pixelSize, static_cast<int>(std::lround(embolden * 10000.0f))};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry entry;
    FontFace::Bitmap bitmap;
    // A glyph that fails to render or has no pixels is still stored, with Empty set, so it is not
    // rasterised again.
    if (face.Rasterize(glyphIndex, pixelSize, embolden, bitmap) && bitmap.Width > 0 && bitmap.Height > 0) {
        int x = 0, y = 0;
        if (!Allocate(bitmap.Width, bitmap.Height, x, y)) {
            Log::Warning("Glyph atlas is full at " + std::to_string(texture_->Width()) + "x" +
                         std::to_string(texture_->Height()) + "; clearing it");
            // This also destroys the entries, so references returned by earlier calls must not be
            // used after a later Get has cleared the atlas.
            Clear();
            // A glyph too large even for the cleared atlas is remembered as Empty, which avoids
            // clearing again for it on the next request.
            if (!Allocate(bitmap.Width, bitmap.Height, x, y)) return entries_.emplace(key, entry).first->second;
        }
        const std::size_t bitmapWidth = static_cast<std::size_t>(bitmap.Width);
        std::vector<std::uint8_t> rgba(bitmapWidth * static_cast<std::size_t>(bitmap.Height) * 4);
        for (int row = 0; row < bitmap.Height; ++row) {
            // FreeType rows go top-down; texture rows bottom-up.
            const int dstRow = bitmap.Height - 1 - row;
            for (int col = 0; col < bitmap.Width; ++col) {
                const std::size_t d = (static_cast<std::size_t>(dstRow) * bitmapWidth + static_cast<std::size_t>(col)) * 4;
                rgba[d] = rgba[d + 1] = rgba[d + 2] = 255;
                rgba[d + 3] = bitmap.Coverage[static_cast<std::size_t>(row) * bitmapWidth + static_cast<std::size_t>(col)];
            }
        }
        texture_->Write(x, y, bitmap.Width, bitmap.Height, rgba.data());
        entry.Pixels = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.Width),
                            static_cast<float>(bitmap.Height));
        entry.Left = bitmap.Left;
        entry.Top = bitmap.Top;
        entry.Width = bitmap.Width;
        entry.Height = bitmap.Height;
        entry.Empty = false;
    }
    // Later inserts leave this reference valid, since unordered_map does not move its elements;
    // only a clear ends it.
    return entries_.emplace(key, entry).first->second;
}

} // namespace Engine::UI
