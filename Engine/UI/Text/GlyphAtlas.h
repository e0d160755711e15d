#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Render/Rect.h"
#include "Engine/UI/Texture.h"

namespace Engine::UI {

class FontFace;

// One texture holding every glyph the UI has drawn, rasterised on first use at the
// pixel size it is shown at. Glyphs are white with coverage in alpha, so text tints like
// any other graphic. The texture grows by doubling (existing glyphs keep their pixel
// positions) up to a maximum; when that is full it is cleared, Generation() changes,
// and labels lay their glyphs out again.
class GlyphAtlas {
public:
    struct Entry {
        // Pixel rectangle in the texture (bottom-left origin).
        Rect Pixels;
        // Bitmap offset from the pen on the baseline and its size, in raster pixels.
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
        bool Empty = true;
    };

    explicit GlyphAtlas(int initialSize = 512, int maximumSize = 4096);
    static GlyphAtlas& Shared();

    const Entry& Get(const FontFace& face, unsigned glyphIndex, int pixelSize, float embolden);
    // A small opaque block for underlines and strike-throughs.
    Rect WhitePixels() const { return {1, 1, 2, 2}; }

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    std::uint64_t Generation() const { return generation_; }
    std::size_t GlyphCount() const { return entries_.size(); }
    void Clear();

private:
    struct Key {
        const FontFace* Face;
        unsigned Glyph;
        int PixelSize;
        int Embolden;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int X = 0;
    };

    bool Allocate(int width, int height, int& x, int& y);
    bool Grow();
    void Reset();

    int maximumSize_;
    std::shared_ptr<Texture> texture_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t generation_ = 1;
};

} // namespace Engine::UI
