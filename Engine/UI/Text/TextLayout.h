#pragma once
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/UI/Color.h"
#include "Engine/Render/Rect.h"
#include "Engine/UI/Text/Font.h"
#include "Engine/UI/Text/RichText.h"
#include "Engine/UI/Text/TextOptions.h"

namespace Engine::UI {

class GlyphAtlas;

// How a text is to be set. Spacings are in hundredths of an em of the label's size.
struct TextSettings {
    std::shared_ptr<const Font> FontAsset;
    float FontSize = 36.0f;
    FontStyles Style = FontStyles::Normal;
    Color Tint = Color::White();
    bool RichText = true;
    bool WordWrap = true;
    TextOverflow Overflow = TextOverflow::Overflow;
    // 0: no limit.
    int MaxVisibleLines = 0;
    TextAlignment Alignment = TextAlignment::TopLeft;
    float CharacterSpacing = 0.0f;
    float LineSpacing = 0.0f;
    float WordSpacing = 0.0f;
    bool AutoSize = false;
    float MinSize = 18.0f;
    float MaxSize = 72.0f;
    // Screen pixels per UI unit: glyphs are rasterised at their on-screen size.
    float PixelScale = 1.0f;
};

// A glyph (or underline) quad: corners bottom-left, top-left, top-right, bottom-right in
// the area's space, and its rectangle in the glyph atlas in pixels.
struct TextQuad {
    glm::vec2 Corners[4];
    Rect Uv;
    Color32 Tint;
};

struct TextLayoutResult {
    std::vector<TextQuad> Quads;
    float FontSize = 0.0f;
    int LineCount = 0;
    // The shown characters of each line (with an ellipsis where one was added).
    std::vector<std::u32string> LineTexts;
    // Width of the widest shown line and height of the shown lines.
    glm::vec2 Size{0.0f};
    // Lines or characters were left out (truncation, ellipsis, line limit).
    bool Truncated = false;
    // The text fits the area at this size (no overflow, no word broken mid-word).
    bool Fits = true;
    std::uint64_t AtlasGeneration = 0;
};

// Lays out one text: rich-text parsing once, then line breaking at spaces and between
// Chinese ideographs (a word wider than the line is broken where it must be), sizes,
// alignment, overflow and glyph quads.
class TextLayout {
public:
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    TextLayout(std::string_view text, TextSettings settings);

    const TextSettings& Settings() const { return settings_; }
    const RichText& Parsed() const { return parsed_; }

    // Width and height the text needs at its size (the maximum size when auto-sizing),
    // wrapping at maxWidth when word wrapping is on.
    glm::vec2 Measure(float maxWidth = Unlimited) const;
    // The largest size (in steps of 0.1 between the bounds) at which the text fits.
    float FitSize(const Rect& area) const;
    // Lays the text out in the area; with an atlas it also rasterises glyphs and builds quads.
    TextLayoutResult Generate(const Rect& area, GlyphAtlas* atlas) const;

    // True for code points between which lines may break without a space (CJK).
    static bool IsCjk(char32_t c);

private:
    struct CharInfo {
        char32_t C;
        std::uint16_t Style;
        float Size;
        float Advance;
        float Spacing;
        Font::GlyphRef Glyph;
        bool Space;
    };
    struct Line {
        int Start = 0;
        int End = 0;
        int VisibleEnd = 0;
        float Width = 0;
        float MaxSize = 0;
        bool ParagraphEnd = true;
        bool Ellipsis = false;
    };
    // Per character, what does not depend on the size: computed once per layout.
    struct CharMetric {
        Font::GlyphRef Glyph;
        float AdvanceEm = 0.0f;
    };
    struct Pass {
        std::vector<CharInfo> Chars;
        std::vector<Line> Lines;
        bool BrokeWord = false;
    };

    Pass Run(float size, float maxWidth, bool wrap) const;
    void Break(Pass& pass, float maxWidth, bool wrap) const;
    float LineAdvance(const Line& line, float size) const;
    float TotalHeight(const Pass& pass, float size) const;
    bool FitsAt(float size, const Rect& area) const;
    bool CanBreakBefore(const std::vector<CharInfo>& chars, int i) const;
    const Font& FontFor(const RichTextStyle& style, float& extraEmbolden) const;
    void ApplyOverflow(Pass& pass, float size, const Rect& area, bool& truncated) const;

    void EnsureMetrics() const;

    TextSettings settings_;
    RichText parsed_;
    mutable std::vector<CharMetric> metrics_;
    mutable bool metricsReady_ = false;
};

} // namespace Engine::UI
