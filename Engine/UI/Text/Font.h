#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/UI/Text/FontFace.h"

namespace Engine::UI {

enum class FontRole { Regular, Medium, Bold };

// A font as labels use it: a chain of faces searched in order for each character (the
// first covering Latin and Cyrillic, later ones Chinese), each with an optional
// synthetic embolden. Bold text uses BoldFont() when set, else emboldens this font.
// Vertical metrics come from the first face, so mixed scripts share one baseline.
class Font {
public:
    struct FaceEntry {
        std::shared_ptr<FontFace> Face;
        // Extra stroke width in ems (a face that has no weight of its own).
        float Embolden = 0.0f;
    };

    // The glyph that draws a character: the first face that has it.
    struct GlyphRef {
        const FontFace* Face = nullptr;
        unsigned Index = 0;
        float Embolden = 0.0f;
        bool Found = false;
    };

    // Metrics in the units labels report them in: at a reference size of PointSize.
    struct FaceInfo {
        float PointSize = 100.0f;
        float Scale = 1.0f;
        float LineHeight = 0.0f;
        float Ascender = 0.0f;
        float Descender = 0.0f;
    };

    Font(std::string name, std::vector<FaceEntry> faces);
    static std::shared_ptr<Font> Create(std::string name, std::vector<FaceEntry> faces);

    // The built-in fonts: DejaVu Sans (Regular; Medium as a lightly emboldened Regular;
    // Bold from DejaVu Sans Bold), each falling back to WenQuanYi Micro Hei for Chinese
    // (emboldened for Bold). Loaded on first use; throws IoError when a file is missing.
    static std::shared_ptr<Font> Default(FontRole role = FontRole::Regular);

    const std::string& Name() const { return name_; }
    const std::vector<FaceEntry>& Faces() const { return faces_; }
    const std::shared_ptr<const Font>& BoldFont() const { return bold_; }
    void SetBoldFont(std::shared_ptr<const Font> bold) { bold_ = std::move(bold); }

    GlyphRef Find(char32_t codePoint) const;
    bool HasCharacter(char32_t codePoint) const;
    // Advance of the character at a font size (0 for a character no face has).
    float Advance(char32_t codePoint, float fontSize) const;
    float Ascender(float fontSize) const;
    // Positive: the depth below the baseline.
    float Descent(float fontSize) const;
    float LineHeight(float fontSize) const;
    const FaceInfo& GetFaceInfo() const { return info_; }

    // Logs once per character that no face of this font can draw.
    void ReportMissing(char32_t codePoint) const;

private:
    std::string name_;
    std::vector<FaceEntry> faces_;
    std::shared_ptr<const Font> bold_;
    FaceInfo info_;
    float ascender_ = 0.8f;
    float descent_ = 0.2f;
    float lineHeight_ = 1.2f;
    mutable std::unordered_map<char32_t, GlyphRef> cache_;
    mutable std::set<char32_t> reported_;
};

} // namespace Engine::UI
