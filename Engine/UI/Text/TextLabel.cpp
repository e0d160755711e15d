/*
 * Keeps a label's text and settings and turns them into mesh quads. Layout builds a TextLayout on
 * demand from the preprocessed text and Settings, and OnPopulateMesh generates quads from it and
 * keeps the remaining figures as the last result. Setters that affect the layout ignore an equal
 * value and otherwise call Invalidate, which drops both caches and marks the graphic dirty. Size
 * and line queries use the last result while it is valid and otherwise lay the text out without
 * drawing.
 */
#include "Engine/UI/Text/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text/GlyphAtlas.h"
#include "Engine/UI/Text/ITextPreprocessor.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

namespace {
float Sanitize(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
} // namespace

TextLabel::TextLabel() = default;

// Runs for labels that were never enabled or that OnDisable has already unregistered, so
// UnregisterLabel has to accept a label it does not hold.
TextLabel::~TextLabel() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterLabel(*this);
}

// lastResult_ keeps its old contents; hasResult_ is what stops the queries from using them until
// the next mesh build.
void TextLabel::Invalidate() {
    layout_.reset();
    hasResult_ = false;
    SetAllDirty();
}

void TextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}

// Calls the preprocessor on every use, without caching. If it throws a std::exception, the error
// is logged and the source text is shown instead.
std::string TextLabel::DisplayedText() const {
    if (!preprocessor_) return text_;
    try {
        return preprocessor_->PreprocessText(text_);
    } catch (const std::exception& error) {
        Log::Exception(error, "Text preprocessor of " + Describe());
        return text_;
    }
}

std::string TextLabel::ParsedText() const { return Layout().Parsed().PlainText(); }

void TextLabel::SetFont(std::shared_ptr<const Font> font) {
    if (font == font_) return;
    font_ = std::move(font);
    Invalidate();
}

void TextLabel::SetFontSize(float size) {
    // NaN or infinity keeps the present size, and anything smaller is raised to 0.01.
    size = std::max(0.01f, Sanitize(size, fontSize_));
    if (size == fontSize_) return;
    fontSize_ = size;
    Invalidate();
}

void TextLabel::SetFontStyle(FontStyles style) {
    if (style == style_) return;
    style_ = style;
    Invalidate();
}

// Needs no Invalidate of its own, because Layout compares the tint each time it is asked.
void TextLabel::SetAlpha(float alpha) {
    Color c = GetColor();
    c.a = std::clamp(Sanitize(alpha, c.a), 0.0f, 1.0f);
    SetColor(c);
}

void TextLabel::SetEnableAutoSizing(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    Invalidate();
}

// The minimum and maximum are not checked against each other here, so they can be set in either
// order; TextLayout::FitSize sorts them.
void TextLabel::SetFontSizeMin(float size) {
    size = std::max(0.1f, Sanitize(size, minSize_));
    if (size == minSize_) return;
    minSize_ = size;
    Invalidate();
}

void TextLabel::SetFontSizeMax(float size) {
    size = std::max(0.1f, Sanitize(size, maxSize_));
    if (size == maxSize_) return;
    maxSize_ = size;
    Invalidate();
}

// Measured in hundredths of the character size. Unlike the font sizes, a value that is not finite
// becomes 0 instead of keeping the old one.
void TextLabel::SetCharacterSpacing(float spacing) {
    spacing = Sanitize(spacing, 0.0f);
    if (spacing == characterSpacing_) return;
    characterSpacing_ = spacing;
    Invalidate();
}

void TextLabel::SetLineSpacing(float spacing) {
    spacing = Sanitize(spacing, 0.0f);
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    Invalidate();
}

void TextLabel::SetWordSpacing(float spacing) {
    spacing = Sanitize(spacing, 0.0f);
    if (spacing == wordSpacing_) return;
    wordSpacing_ = spacing;
    Invalidate();
}

void TextLabel::SetAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Invalidate();
}

void TextLabel::SetMargin(const glm::vec4& margin) {
    if (margin == margin_) return;
    margin_ = margin;
    Invalidate();
}

void TextLabel::SetEnableWordWrapping(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    Invalidate();
}

void TextLabel::SetOverflowMode(TextOverflow mode) {
    if (mode == overflow_) return;
    overflow_ = mode;
    Invalidate();
}

// 0 means no limit, and negative numbers are turned into it.
void TextLabel::SetMaxVisibleLines(int lines) {
    lines = std::max(0, lines);
    if (lines == maxVisibleLines_) return;
    maxVisibleLines_ = lines;
    Invalidate();
}

void TextLabel::SetRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Invalidate();
}

// Only a different pointer counts as a change. When the same preprocessor starts to give other
// text, MarkPropertiesChanged has to be called.
void TextLabel::SetTextPreprocessor(ITextPreprocessor* preprocessor) {
    if (preprocessor == preprocessor_) return;
    preprocessor_ = preprocessor;
    Invalidate();
}

// Dropping the layout first makes the next one run the preprocessor again, even if no setting has
// changed.
void TextLabel::ForceMeshUpdate() {
    layout_.reset();
    Rebuild();
}

// Pixels per UI unit, used to pick the resolution of glyph images. It comes from the root canvas,
// and is 1 in world space or without a canvas.
float TextLabel::PixelScale() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return 1.0f;
    const Canvas& root = canvas->RootCanvas();
    return root.GetRenderMode() == RenderMode::WorldSpace ? 1.0f : root.ScaleFactor();
}

TextSettings TextLabel::Settings() const {
    TextSettings s;
    s.FontAsset = font_ ? font_ : Font::Default(FontRole::Regular);
    s.FontSize = fontSize_;
    s.Style = style_;
    s.Tint = GetColor();
    s.RichText = richText_;
    s.WordWrap = wordWrap_;
    s.Overflow = overflow_;
    s.MaxVisibleLines = maxVisibleLines_;
    s.Alignment = alignment_;
    s.CharacterSpacing = characterSpacing_;
    s.LineSpacing = lineSpacing_;
    s.WordSpacing = wordSpacing_;
    s.AutoSize = autoSize_;
    s.MinSize = minSize_;
    s.MaxSize = maxSize_;
    s.PixelScale = PixelScale();
    return s;
}

// Rebuilds when there is no layout or when the pixel scale or colour differs from the one it was
// built with, as those two can change without passing through Invalidate. The reference holds only
// until the next rebuild or invalidation.
const TextLayout& TextLabel::Layout() const {
    const float scale = PixelScale();
    if (!layout_ || layoutPixelScale_ != scale || !(layout_->Settings().Tint == GetColor())) {
        layout_.emplace(DisplayedText(), Settings());
        layoutPixelScale_ = scale;
    }
    return *layout_;
}

// Margins are left, top, right, bottom while y grows upwards, so w raises the lower edge and y
// lowers the upper one. The max calls stop the rectangle from turning inside out: with a width of
// 100, left 80 and right 40, the result is empty at x = 80.
Rect TextLabel::InnerRect(const Rect& rect) const {
    return Rect::MinMax(rect.XMin() + margin_.x, rect.YMin() + margin_.w,
                        std::max(rect.XMin() + margin_.x, rect.XMax() - margin_.z),
                        std::max(rect.YMin() + margin_.w, rect.YMax() - margin_.y));
}

void TextLabel::OnPopulateMesh(VertexHelper& vh) {
    const Rect area = InnerRect(GetRectTransform().GetRect());
    // Passing the atlas is what makes Generate produce quads; the queries below pass null.
    TextLayoutResult result = Layout().Generate(area, &GlyphAtlas::Shared());
    for (const TextQuad& quad : result.Quads) {
        const Rect& uv = quad.Uv;
        // Bottom left, top left, top right, bottom right, the order in which TextLayout fills
        // Corners.
        const UIVertex corners[4] = {{{quad.Corners[0], 0.0f}, quad.Tint, {uv.XMin(), uv.YMin()}},
                                     {{quad.Corners[1], 0.0f}, quad.Tint, {uv.XMin(), uv.YMax()}},
                                     {{quad.Corners[2], 0.0f}, quad.Tint, {uv.XMax(), uv.YMax()}},
                                     {{quad.Corners[3], 0.0f}, quad.Tint, {uv.XMax(), uv.YMin()}}};
        vh.AddUIVertexQuad(corners);
    }
    // The vertex helper has been given the quads, so only the figures are kept.
    result.Quads.clear();
    lastResult_ = std::move(result);
    hasResult_ = true;
}

std::shared_ptr<const Texture> TextLabel::MainTexture() const { return GlyphAtlas::Shared().GetTexture(); }

// Before the first mesh build an auto-sized label has to search for its size here. Without a
// rectangle it reports the maximum.
float TextLabel::FontSizeUsed() const {
    if (!autoSize_) return fontSize_;
    if (hasResult_) return lastResult_.FontSize;
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? Layout().FitSize(InnerRect(rect->GetRect())) : maxSize_;
}

// Measures the text exactly as given, without the preprocessor, and leaves the caches alone. For a
// width of 200 and side margins of 10 each it wraps at 180, then adds the 20 back. A width that is
// not finite means no wrapping limit.
glm::vec2 TextLabel::GetPreferredValues(const std::string& text, float width) const {
    const float inner = std::isfinite(width) ? std::max(0.0f, width - margin_.x - margin_.z) : TextLayout::Unlimited;
    const TextLayout layout(text, Settings());
    const glm::vec2 size = layout.Measure(inner);
    return {size.x + margin_.x + margin_.z, size.y + margin_.y + margin_.w};
}

// The two numbers come from different layouts: the width is that of unwrapped text, the height
// that of text wrapped at the present rectangle.
glm::vec2 TextLabel::GetPreferredValues() const {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const float width = rect ? rect->GetRect().Width : TextLayout::Unlimited;
    return {PreferredWidth(), PreferredHeightForWidth(width)};
}

float TextLabel::PreferredHeightForWidth(float width) const {
    const float inner = std::isfinite(width) ? std::max(0.0f, width - margin_.x - margin_.z) : TextLayout::Unlimited;
    return Layout().Measure(inner).y + margin_.y + margin_.w;
}

float TextLabel::PreferredWidth() const { return Layout().Measure(TextLayout::Unlimited).x + margin_.x + margin_.z; }

float TextLabel::PreferredHeight() const {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return PreferredHeightForWidth(rect ? rect->GetRect().Width : TextLayout::Unlimited);
}

// Without a valid result the text is laid out again on every call, as nothing is stored from a
// const query. With no rectangle the answer is 0.
int TextLabel::LineCount() const {
    if (hasResult_) return lastResult_.LineCount;
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return 0;
    return Layout().Generate(InnerRect(rect->GetRect()), nullptr).LineCount;
}

bool TextLabel::IsTextTruncated() const {
    if (hasResult_) return lastResult_.Truncated;
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return false;
    return Layout().Generate(InnerRect(rect->GetRect()), nullptr).Truncated;
}

// Uses the size actually in effect, so on an auto-sized label it may trigger the size search.
float TextLabel::LineHeight() const {
    const std::shared_ptr<const Font> font = font_ ? font_ : Font::Default(FontRole::Regular);
    return font->LineHeight(FontSizeUsed());
}

bool TextLabel::HasCharacter(char32_t codePoint) const {
    const std::shared_ptr<const Font> font = font_ ? font_ : Font::Default(FontRole::Regular);
    return font->HasCharacter(codePoint);
}

// Uses the set font size, even when auto-sizing has picked another.
float TextLabel::GetAdvance(char32_t codePoint) const {
    const std::shared_ptr<const Font> font = font_ ? font_ : Font::Default(FontRole::Regular);
    return font->Advance(codePoint, fontSize_);
}

void TextLabel::OnEnable() {
    UiRuntime::Current().RegisterLabel(*this);
    // The preprocessor may answer differently after a disabled spell, so the text is fetched anew.
    layout_.reset();
    Graphic::OnEnable();
}

void TextLabel::OnDisable() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterLabel(*this);
    Graphic::OnDisable();
}

} // namespace Engine::UI
