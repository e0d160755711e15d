#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

// One face of a font file, loaded with FreeType. Metrics are unhinted and given in ems
// (multiply by the font size), so layout does not depend on the size text is drawn at.
class FontFace {
public:
    struct Bitmap {
        int Width = 0;
        int Height = 0;
        // Offset of the bitmap's top-left corner from the pen position on the baseline,
        // in pixels, y up.
        int Left = 0;
        int Top = 0;
        // Coverage, rows from the top down.
        std::vector<std::uint8_t> Coverage;
    };

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Loads (once per process) the face at faceIndex of the file. Throws IoError for a
    // missing or unreadable file and InvalidDataError for one FreeType cannot parse.
    static std::shared_ptr<FontFace> Load(const std::string& path, int faceIndex = 0);

    const std::string& Path() const { return path_; }
    const std::string& FamilyName() const { return family_; }
    const std::string& StyleName() const { return style_; }
    bool IsBold() const { return bold_; }
    int UnitsPerEm() const { return unitsPerEm_; }
    float Ascender() const { return ascender_; }
    // Below the baseline: negative.
    float Descender() const { return descender_; }
    // Baseline-to-baseline distance.
    float LineHeight() const { return lineHeight_; }

    // 0 when the face has no glyph for the code point.
    unsigned GlyphIndex(char32_t codePoint) const;
    bool HasGlyph(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    // Horizontal advance of a glyph, in ems.
    float Advance(unsigned glyphIndex) const;

    // Renders the glyph at a pixel size; embolden widens its strokes by that many ems.
    bool Rasterize(unsigned glyphIndex, int pixelSize, float embolden, Bitmap& out) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string family_;
    std::string style_;
    bool bold_ = false;
    int unitsPerEm_ = 1000;
    float ascender_ = 0.8f;
    float descender_ = -0.2f;
    float lineHeight_ = 1.2f;
};

} // namespace Engine::UI
