#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Layout/ILayoutElement.h"
#include "Engine/UI/Text/Font.h"
#include "Engine/UI/Text/TextLayout.h"
#include "Engine/UI/Text/TextOptions.h"

namespace Engine::UI {

class ITextPreprocessor;

// A rich-text label. It keeps its source text; what it draws is the source passed
// through its text preprocessor (if any), with tags applied, laid out in its rectangle
// minus the margins. Glyphs come from the shared glyph atlas.
class TextLabel : public Graphic, public ILayoutElement {
public:
    TextLabel();
    ~TextLabel() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // The text after the preprocessor, before tags are applied.
    std::string DisplayedText() const;
    // The shown characters without tags, after case changes.
    std::string ParsedText() const;

    const std::shared_ptr<const Font>& GetFont() const { return font_; }
    // Null selects the built-in regular font.
    void SetFont(std::shared_ptr<const Font> font);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    // The size used in the last layout (the chosen size when auto-sizing).
    float FontSizeUsed() const;
    FontStyles FontStyle() const { return style_; }
    void SetFontStyle(FontStyles style);
    float Alpha() const { return GetColor().a; }
    void SetAlpha(float alpha);

    bool EnableAutoSizing() const { return autoSize_; }
    void SetEnableAutoSizing(bool value);
    float FontSizeMin() const { return minSize_; }
    void SetFontSizeMin(float size);
    float FontSizeMax() const { return maxSize_; }
    void SetFontSizeMax(float size);

    float CharacterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float spacing);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    float WordSpacing() const { return wordSpacing_; }
    void SetWordSpacing(float spacing);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    // Left, top, right, bottom.
    glm::vec4 Margin() const { return margin_; }
    void SetMargin(const glm::vec4& margin);
    bool EnableWordWrapping() const { return wordWrap_; }
    void SetEnableWordWrapping(bool value);
    TextOverflow OverflowMode() const { return overflow_; }
    void SetOverflowMode(TextOverflow mode);
    int MaxVisibleLines() const { return maxVisibleLines_; }
    void SetMaxVisibleLines(int lines);
    bool RichText() const { return richText_; }
    void SetRichText(bool value);

    ITextPreprocessor* TextPreprocessor() const { return preprocessor_; }
    // The preprocessor must outlive its installation (remove it before it goes away).
    void SetTextPreprocessor(ITextPreprocessor* preprocessor);

    // Lays the text out again now.
    void ForceMeshUpdate();
    // Says that something the text depends on changed (a new language).
    void MarkPropertiesChanged() { Invalidate(); }

    // --- metrics (work on inactive labels too) ---
    // Width and height of a text at this label's settings, wrapping at width; margins included.
    glm::vec2 GetPreferredValues(const std::string& text, float width = TextLayout::Unlimited) const;
    glm::vec2 GetPreferredValues() const;
    float PreferredHeightForWidth(float width) const;
    int LineCount() const;
    bool IsTextTruncated() const;
    float LineHeight() const;
    bool HasCharacter(char32_t codePoint) const;
    // Horizontal advance of a character at the label's size (0 when no face has it).
    float GetAdvance(char32_t codePoint) const;
    TextSettings Settings() const;
    // What the last mesh build laid out (lines, size used, truncation); no quads.
    const TextLayoutResult& LastLayout() const { return lastResult_; }

    std::shared_ptr<const Texture> MainTexture() const override;
    bool UsesPixelUvs() const override { return true; }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }
    int LayoutPriority() const override { return 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnPopulateMesh(VertexHelper& vertexHelper) override;

private:
    void Invalidate();
    const TextLayout& Layout() const;
    Rect InnerRect(const Rect& rect) const;
    float PixelScale() const;

    std::string text_;
    std::shared_ptr<const Font> font_;
    float fontSize_ = 36.0f;
    FontStyles style_ = FontStyles::Normal;
    bool autoSize_ = false;
    float minSize_ = 18.0f;
    float maxSize_ = 72.0f;
    float characterSpacing_ = 0.0f;
    float lineSpacing_ = 0.0f;
    float wordSpacing_ = 0.0f;
    TextAlignment alignment_ = TextAlignment::TopLeft;
    glm::vec4 margin_{0.0f};
    bool wordWrap_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    int maxVisibleLines_ = 0;
    bool richText_ = true;
    ITextPreprocessor* preprocessor_ = nullptr;

    mutable std::optional<TextLayout> layout_;
    mutable float layoutPixelScale_ = 0.0f;
    TextLayoutResult lastResult_;
    bool hasResult_ = false;
};

} // namespace Engine::UI
