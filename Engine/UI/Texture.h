#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/Color.h"

namespace Engine::UI {

enum class TextureFilter { Bilinear, Point };

// A CPU-side RGBA8 picture that the UI draws from. Row 0 is the bottom row, matching
// texture coordinates (v = 0 at the bottom). Every change bumps Version(), so a renderer
// knows when to upload it again.
class Texture {
public:
    Texture(int width, int height, std::string name = {});

    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});
    // A 1x1 opaque white texture shared by all untextured graphics.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter) { filter_ = filter; }

    // Four bytes per pixel, rows bottom to top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    // Copies a block of RGBA rows (bottom to top) into the texture; the block is clipped
    // to the texture.
    void Write(int x, int y, int width, int height, const std::uint8_t* rgba);
    // Grows or shrinks the texture, keeping the pixels that still fit.
    void Resize(int width, int height);
    // For callers that wrote through MutablePixels().
    void MarkChanged() { ++version_; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }

private:
    int width_;
    int height_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    TextureFilter filter_ = TextureFilter::Bilinear;
    std::vector<std::uint8_t> pixels_;
};

} // namespace Engine::UI
