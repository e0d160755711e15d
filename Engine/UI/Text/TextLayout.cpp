/*
 * Breaks parsed rich text into lines and places them as textured quads. The constructor parses the
 * text once, and EnsureMetrics looks up each glyph once, with advances relative to the font size.
 * Run scales these to a given size and has Break split the lines; Measure, FitsAt and Generate all
 * start from it and so agree on where lines end. Generate picks the size, trims what overflows,
 * then aligns the lines and fetches glyph images from the atlas.
 */
#include "Engine/UI/Text/TextLayout.h"
#include "Engine/Core/Maths.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Engine/UI/Text/GlyphAtlas.h"
#include "Engine/UI/Text/Utf8.h"

namespace Engine::UI {

namespace {

constexpr char32_t Ellipsis = 0x2026;
constexpr char32_t ZeroWidthSpace = 0x200B;
constexpr float ItalicShear = 0.2126f; // tan(12 degrees)
// In units of the font size, like the advances it is added to.
constexpr float SyntheticBold = 0.035f;
// Slack for rounding, so that text given exactly the width it measured does not wrap.
constexpr float Epsilon = 0.01f;

// A zero-width space is not included: it allows a break but is otherwise handled separately.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Closing punctuation never starts a line.
bool NoBreakBefore(char32_t c) {
    // CanBreakBefore asks this only after its test for spaces, so a mark that follows a space can
    // still be moved to a new line.
    switch (c) {
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '%':
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1B: case 0xFF1A:
    case 0xFF09: case 0x300D: case 0x300F: case 0x300B: case 0x3011: case 0x3015: case 0x3009: case 0x201D:
    case 0x2019: case Ellipsis: case 0x00BB: case 0x203A: case 0x30FC:
        return true;
    default:
        return false;
    }
}

// Opening punctuation never ends a line.
bool NoBreakAfter(char32_t c) {
    switch (c) {
    case '(': case '[': case '{': case 0xFF08: case 0x300C: case 0x300E: case 0x300A: case 0x3010: case 0x3014:
    case 0x3008: case 0x201C: case 0x2018: case 0x00AB: case 0x2039:
        return true;
    default:
        return false;
    }
}

} // namespace

// Characters in these ranges may be separated without a space. Hangul syllables are among them, so
// Korean words can be split between syllables.
bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Parses once and replaces unusable settings, so the other methods can rely on a font and on a
// positive, finite size and pixel scale.
TextLayout::TextLayout(std::string_view text, TextSettings settings) : settings_(std::move(settings)) {
    if (!settings_.FontAsset) settings_.FontAsset = Font::Default(FontRole::Regular);
    // Written as !(x > 0) so that NaN is caught too.
    if (!(settings_.FontSize > 0) || !std::isfinite(settings_.FontSize)) settings_.FontSize = 1.0f;
    if (!(settings_.PixelScale > 0) || !std::isfinite(settings_.PixelScale)) settings_.PixelScale = 1.0f;
    parsed_ = RichText::Parse(text, settings_.RichText);
    const bool upper = HasStyle(settings_.Style, FontStyles::UpperCase);
    const bool lower = HasStyle(settings_.Style, FontStyles::LowerCase);
    if (upper || lower) {
        for (std::size_t i = 0; i < parsed_.Characters.size(); ++i) {
            // A case tag in the text wins over the style of the whole label.
            if (parsed_.Styles[parsed_.StyleOf[i]].Case != 0) continue;
            char32_t& c = parsed_.Characters[i];
            // Upper case wins if both flags are set.
            c = upper ? Utf8::ToUpper(c) : Utf8::ToLower(c);
        }
    }
}

// Returns the font's own bold font if it has one, otherwise the base font with extra thickness to
// add. A base whose first face is already bold is not thickened again.
const Font& TextLayout::FontFor(const RichTextStyle& style, float& extraEmbolden) const {
    extraEmbolden = 0.0f;
    const Font& base = *settings_.FontAsset;
    if (!style.Bold && !HasStyle(settings_.Style, FontStyles::Bold)) return base;
    if (base.BoldFont() && base.BoldFont().get() != &base) return *base.BoldFont();
    // No bold font of its own: thicken the strokes.
    if (!base.Faces().front().Face->IsBold()) extraEmbolden = SyntheticBold;
    return base;
}

// Looks up glyphs once per layout. Advances are kept for size 1, so the many sizes tried by
// FitSize cost no further lookups.
void TextLayout::EnsureMetrics() const {
    if (metricsReady_) return;
    metricsReady_ = true;
    const std::size_t n = parsed_.Characters.size();
    metrics_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = parsed_.Characters[i];
        // These two draw nothing and keep their default metrics; Run gives them no advance.
        if (c == '\n' || c == ZeroWidthSpace) continue;
        float extra = 0.0f;
        const Font& font = FontFor(parsed_.Styles[parsed_.StyleOf[i]], extra);
        // A tab borrows the glyph of a space and is made four times as wide below, whatever its
        // position on the line.
        Font::GlyphRef glyph = font.Find(c == '\t' ? U' ' : c);
        if (!glyph.Found) font.ReportMissing(c);
        glyph.Embolden += extra;
        metrics_[i].Glyph = glyph;
        // The added thickness widens the advance too, so emboldened letters do not run into each
        // other.
        metrics_[i].AdvanceEm = (glyph.Face->Advance(glyph.Index) + glyph.Embolden) * (c == '\t' ? 4.0f : 1.0f);
    }
}

// Gives each character its size and advance for this base size, then splits the lines. The result
// is independent of earlier runs, so sizes can be tried in any order.
TextLayout::Pass TextLayout::Run(float size, float maxWidth, bool wrap) const {
    EnsureMetrics();
    Pass pass;
    const std::size_t n = parsed_.Characters.size();
    pass.Chars.resize(n);
    // Spacings are hundredths of the character size: 10 at size 36 adds 3.6 units.
    const float characterSpacing = settings_.CharacterSpacing / 100.0f;
    const float wordSpacing = settings_.WordSpacing / 100.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = parsed_.Characters[i];
        const std::uint16_t styleIndex = parsed_.StyleOf[i];
        // The floor matters for offsets such as <size=-50>, which would make a base size of 36
        // negative.
        const float charSize = std::max(0.01f, parsed_.Styles[styleIndex].Resolve(size));
        CharInfo& info = pass.Chars[i];
        info = {c, styleIndex, charSize, 0.0f, 0.0f, metrics_[i].Glyph, IsSpace(c)};
        if (c == '\n' || c == ZeroWidthSpace) continue;
        info.Advance = metrics_[i].AdvanceEm * charSize;
        info.Spacing = (characterSpacing + (info.Space ? wordSpacing : 0.0f)) * charSize;
    }
    Break(pass, maxWidth, wrap);
    return pass;
}

// Says whether a line may start at i. It reads the character before, so i must be at least 1.
bool TextLayout::CanBreakBefore(const std::vector<CharInfo>& chars, int i) const {
    const char32_t c = chars[static_cast<std::size_t>(i)].C;
    const char32_t prev = chars[static_cast<std::size_t>(i) - 1].C;
    // Refusing a break before a space keeps spaces at the end of the line they follow, where they
    // do not count towards its width.
    if (chars[static_cast<std::size_t>(i)].Space) return false;
    if (chars[static_cast<std::size_t>(i) - 1].Space || prev == ZeroWidthSpace) return true;
    if (NoBreakBefore(c)) return false;
    // One CJK neighbour is enough to allow a break, unless the character before is an opening
    // mark.
    if (IsCjk(c) || IsCjk(prev)) return !NoBreakAfter(prev);
    // After a hyphen inside a word.
    return prev == '-' && i >= 2 && !chars[static_cast<std::size_t>(i) - 2].Space;
}

// Fills lines greedily: it adds characters until one no longer fits, then goes back to the last
// allowed break.
void TextLayout::Break(Pass& pass, float maxWidth, bool wrap) const {
    const auto& chars = pass.Chars;
    const int n = static_cast<int>(chars.size());
    const bool limited = wrap && std::isfinite(maxWidth);
    // Records a line. End takes in trailing spaces and the newline, while VisibleEnd stops before
    // them and is what gets measured and drawn.
    auto finish = [&](int start, int end, bool paragraphEnd) {
        Line line;
        line.Start = start;
        line.End = end;
        int visible = end;
        while (visible > start && (chars[static_cast<std::size_t>(visible) - 1].Space ||
                                   chars[static_cast<std::size_t>(visible) - 1].C == '\n'))
            --visible;
        line.VisibleEnd = visible;
        float width = 0.0f, maxSize = 0.0f;
        for (int k = start; k < visible; ++k) width += chars[Math::Slot(k)].Advance + chars[Math::Slot(k)].Spacing;
        // The spacing after the last visible character is left out, otherwise centred and
        // right-aligned lines would sit slightly off.
        if (visible > start) width -= chars[static_cast<std::size_t>(visible) - 1].Spacing;
        // Runs to End, so a large space or newline still makes the line taller.
        for (int k = start; k < end; ++k) maxSize = std::max(maxSize, chars[Math::Slot(k)].Size);
        // Only a line without characters gets here. For "a\n" the second line starts at 2, past
        // the end, and takes the size of the newline at 1.
        if (maxSize <= 0 && n > 0) maxSize = chars[static_cast<std::size_t>(std::min(start, n - 1))].Size;
        line.Width = std::max(0.0f, width);
        line.MaxSize = maxSize;
        line.ParagraphEnd = paragraphEnd;
        pass.Lines.push_back(line);
    };

    int start = 0, i = 0, lastBreak = -1;
    float x = 0.0f;
    while (i < n) {
        const CharInfo& ci = chars[static_cast<std::size_t>(i)];
        if (ci.C == '\n') {
            // The newline belongs to the line it ends, so empty lines in the text keep a height of
            // their own.
            finish(start, i + 1, true);
            start = i + 1;
            i = start;
            x = 0.0f;
            lastBreak = -1;
            continue;
        }
        if (i > start && CanBreakBefore(chars, i)) lastBreak = i;
        // Spaces may run past the edge without causing a break. Requiring i > start puts at least
        // one character on each line, without which a very narrow area would loop forever.
        if (limited && !ci.Space && i > start && x + ci.Advance > maxWidth + Epsilon) {
            // With a limit of 50 and characters 10 wide, "aaaa bbbb" overflows at the first b. The
            // last break is 5, so the line is "aaaa", 40 wide, and the next one starts at the b.
            int at = lastBreak > start ? lastBreak : i;
            // No allowed break on this line, so the word is cut here. FitsAt and Generate count
            // that as not fitting.
            if (lastBreak <= start) pass.BrokeWord = true;
            finish(start, at, false);
            start = at;
            while (start < n && chars[static_cast<std::size_t>(start)].Space) ++start;
            // Characters between the break and the overflow are measured again as part of the new
            // line.
            i = start;
            x = 0.0f;
            lastBreak = -1;
            continue;
        }
        x += ci.Advance + ci.Spacing;
        ++i;
    }
    // Text ending in a newline gets a last empty line, so "a\n" has two. Empty text has no lines
    // and a height of 0.
    if (start < n || n == 0 || chars.back().C == '\n') {
        if (n > 0) finish(start, n, true);
    }
}

// The largest character sets the height of its line, measured in the label's base font.
float TextLayout::LineAdvance(const Line& line, float) const {
    return settings_.FontAsset->LineHeight(line.MaxSize);
}

// Line spacing goes between lines only: three lines get it twice. It is in hundredths of the base
// size, so 20 at size 36 adds 7.2. A strongly negative spacing cannot push the total below 0.
float TextLayout::TotalHeight(const Pass& pass, float size) const {
    float height = 0.0f;
    const float extra = settings_.LineSpacing / 100.0f * size;
    for (std::size_t i = 0; i < pass.Lines.size(); ++i) {
        height += LineAdvance(pass.Lines[i], size);
        if (i > 0) height += extra;
    }
    return std::max(0.0f, height);
}

// An auto-sized text is measured at its largest allowed size, so the answer does not depend on the
// present rectangle. Overflow and the line limit play no part.
glm::vec2 TextLayout::Measure(float maxWidth) const {
    const float size = settings_.AutoSize ? std::max(settings_.MinSize, settings_.MaxSize) : settings_.FontSize;
    const Pass pass = Run(size, maxWidth, settings_.WordWrap);
    float width = 0.0f;
    for (const Line& line : pass.Lines) width = std::max(width, line.Width);
    return {width, TotalHeight(pass, size)};
}

// Tests a size against height, line limit and width. The width check matters mainly with wrapping
// off, when lines are not held to the area.
bool TextLayout::FitsAt(float size, const Rect& area) const {
    const Pass pass = Run(size, area.Width, settings_.WordWrap);
    if (TotalHeight(pass, size) > area.Height + Epsilon) return false;
    if (settings_.MaxVisibleLines > 0 && static_cast<int>(pass.Lines.size()) > settings_.MaxVisibleLines) return false;
    if (pass.BrokeWord) return false;
    for (const Line& line : pass.Lines) {
        if (line.Width > area.Width + Epsilon) return false;
    }
    return true;
}

// Finds the largest size that fits by halving the range, which assumes that a text too big at one
// size is too big at all larger ones. The limits are sorted first, so swapped settings work.
float TextLayout::FitSize(const Rect& area) const {
    const float lo = std::max(0.1f, std::min(settings_.MinSize, settings_.MaxSize));
    const float hi = std::max(lo, std::max(settings_.MinSize, settings_.MaxSize));
    // Sizes in tenths, so "the largest that fits" has a definite answer.
    int a = static_cast<int>(std::ceil(lo * 10.0f - 0.001f));
    // The small nudge keeps a rounding error from losing a step: limits of 18 and 72 give 180 and
    // 720.
    int b = static_cast<int>(std::floor(hi * 10.0f + 0.001f));
    // A range without a whole tenth in it would end up reversed: 18.05 for both limits gives a =
    // 181 and b = 180, and 18.1 is used.
    if (b < a) b = a;
    if (FitsAt(static_cast<float>(b) / 10.0f, area)) return static_cast<float>(b) / 10.0f;
    // The smallest size is used even if it does not fit; the overflow mode then deals with the
    // rest.
    if (!FitsAt(static_cast<float>(a) / 10.0f, area)) return static_cast<float>(a) / 10.0f;
    // Invariant: a fits, b does not.
    while (b - a > 1) {
        // From 180 and 720 the first size tried is 450, or 45.0; about ten steps settle it.
        const int mid = a + (b - a) / 2;
        if (FitsAt(static_cast<float>(mid) / 10.0f, area)) {
            a = mid;
        } else {
            b = mid;
        }
    }
    return static_cast<float>(a) / 10.0f;
}

// Cuts lines and characters that do not fit and sets truncated when it does. The line limit
// applies in every mode, the height and width limits in all but Overflow.
void TextLayout::ApplyOverflow(Pass& pass, float size, const Rect& area, bool& truncated) const {
    auto& lines = pass.Lines;
    const TextOverflow mode = settings_.Overflow;
    const int limit = settings_.MaxVisibleLines > 0 ? settings_.MaxVisibleLines : INT_MAX;
    std::size_t visible = std::min<std::size_t>(lines.size(), static_cast<std::size_t>(limit));
    if (mode != TextOverflow::Overflow) {
        const float extra = settings_.LineSpacing / 100.0f * size;
        float height = 0.0f;
        std::size_t fitting = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float add = LineAdvance(lines[i], size) + (i > 0 ? extra : 0.0f);
            // Stops at the first line that does not fit, so a smaller one further down is never
            // shown in its place.
            if (height + add > area.Height + Epsilon) break;
            height += add;
            ++fitting;
        }
        visible = std::min(visible, fitting);
    }
    if (visible < lines.size()) {
        truncated = true;
        lines.resize(visible);
        // The last line kept gets the ellipsis even if it is short, to show that lines are missing
        // below. If no line is left, none is drawn.
        if (mode == TextOverflow::Ellipsis && !lines.empty()) lines.back().Ellipsis = true;
    }
    if (mode == TextOverflow::Overflow) return;
    for (Line& line : lines) {
        if (line.Width > area.Width + Epsilon) {
            truncated = true;
            if (mode == TextOverflow::Ellipsis) {
                line.Ellipsis = true;
            } else {
                // Cut to what fits.
                while (line.VisibleEnd > line.Start && line.Width > area.Width + Epsilon) {
                    // Takes characters off the end, reducing the width as it goes; a character
                    // that would stick out is dropped whole.
                    const CharInfo& last = pass.Chars[static_cast<std::size_t>(line.VisibleEnd) - 1];
                    line.Width -= last.Advance + last.Spacing;
                    --line.VisibleEnd;
                }
            }
        }
        if (!line.Ellipsis) continue;
        // Drop characters until the ellipsis fits after them.
        const int styleSource = line.VisibleEnd > line.Start ? line.VisibleEnd - 1 : line.Start;
        // An empty last line can start one past the last character, so the index is held inside
        // the text.
        const std::size_t source = static_cast<std::size_t>(std::min(styleSource, static_cast<int>(pass.Chars.size()) - 1));
        const float ellipsisWidth = settings_.FontAsset->Advance(Ellipsis, pass.Chars.empty() ? size : pass.Chars[source].Size);
        auto width = [&](int end) {
            float w = 0.0f;
            for (int k = line.Start; k < end; ++k) w += pass.Chars[static_cast<std::size_t>(k)].Advance + pass.Chars[static_cast<std::size_t>(k)].Spacing;
            return w;
        };
        // With an area of 50 and characters and ellipsis 10 wide each, four characters stay. If
        // the ellipsis alone is too wide, it still remains.
        while (line.VisibleEnd > line.Start && width(line.VisibleEnd) + ellipsisWidth > area.Width + Epsilon)
            --line.VisibleEnd;
        // Spaces go as well, so the ellipsis directly follows a word.
        while (line.VisibleEnd > line.Start && pass.Chars[static_cast<std::size_t>(line.VisibleEnd) - 1].Space)
            --line.VisibleEnd;
        line.Width = width(line.VisibleEnd) + ellipsisWidth;
    }
}

// Lays the text out for an area and, if given an atlas, builds its quads. Fetching a glyph can
// cause the atlas to be cleared, which leaves earlier quads pointing at lost images; the whole
// text is then set once more.
TextLayoutResult TextLayout::Generate(const Rect& area, GlyphAtlas* atlas) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        TextLayoutResult result;
        const float size = settings_.AutoSize ? FitSize(area) : settings_.FontSize;
        result.FontSize = size;
        Pass pass = Run(size, area.Width, settings_.WordWrap);
        {
            // Taken before ApplyOverflow, which would trim the very lines that show the text does
            // not fit.
            bool fits = !pass.BrokeWord && TotalHeight(pass, size) <= area.Height + Epsilon;
            for (const Line& line : pass.Lines) fits = fits && line.Width <= area.Width + Epsilon;
            result.Fits = fits;
        }
        ApplyOverflow(pass, size, area, result.Truncated);
        // Counts the lines left after trimming, not those the full text would need.
        result.LineCount = static_cast<int>(pass.Lines.size());
        result.LineTexts.reserve(pass.Lines.size());
        for (const Line& line : pass.Lines) {
            std::u32string text;
            for (int k = line.Start; k < line.VisibleEnd; ++k) {
                const char32_t c = pass.Chars[static_cast<std::size_t>(k)].C;
                if (c != '\n') text.push_back(c);
            }
            if (line.Ellipsis) text.push_back(Ellipsis);
            result.LineTexts.push_back(std::move(text));
        }
        float width = 0.0f;
        for (const Line& line : pass.Lines) width = std::max(width, line.Width);
        const float height = TotalHeight(pass, size);
        result.Size = {width, height};
        // Measuring stops here, so it needs no glyph images.
        if (!atlas) return result;

        // Read before the first glyph is fetched, so a clear at any later point shows up in the
        // comparison at the end.
        const std::uint64_t generation = atlas->Generation();
        result.AtlasGeneration = generation;
        const Font& font = *settings_.FontAsset;
        const VerticalAlignment vertical = VerticalOf(settings_.Alignment);
        const HorizontalAlignment horizontal = HorizontalOf(settings_.Alignment);
        // y grows upwards and lines are set from the top down. In an area from 0 to 100, a text 40
        // high starts at 100 for top, 70 for middle and 40 for bottom.
        float top = area.YMax();
        if (vertical == VerticalAlignment::Middle || vertical == VerticalAlignment::Midline)
            top = area.Center().y + height * 0.5f;
        else if (vertical == VerticalAlignment::Bottom)
            top = area.YMin() + height;
        const float lineGap = settings_.LineSpacing / 100.0f * size;

        auto colorOf = [&](const RichTextStyle& style) {
            // A colour tag replaces the label's colour but is still multiplied by its alpha, so
            // fading the label fades tagged text too.
            Color c = style.HasColor ? Color(style.Tint.r, style.Tint.g, style.Tint.b, style.Tint.a * settings_.Tint.a)
                                     : settings_.Tint;
            c.a *= style.AlphaScale;
            return c.ToColor32();
        };
        auto emitGlyph = [&](const Font::GlyphRef& glyph, float glyphSize, float penX, float baseline,
                             const RichTextStyle& style) {
            if (!glyph.Face) return;
            // Glyph images are made at screen resolution: size 36 at a pixel scale of 2 asks for
            // 72 pixels, and k = 0.5 turns them back into units. Above 512 pixels the image is
            // stretched instead.
            const int pixels = std::clamp(static_cast<int>(std::lround(glyphSize * settings_.PixelScale)), 1, 512);
            const GlyphAtlas::Entry& entry = atlas->Get(*glyph.Face, glyph.Index, pixels, glyph.Embolden);
            if (entry.Empty) return;
            const float k = glyphSize / static_cast<float>(pixels);
            const float x0 = penX + static_cast<float>(entry.Left) * k;
            const float y1 = baseline + static_cast<float>(entry.Top) * k;
            const float x1 = x0 + static_cast<float>(entry.Width) * k;
            const float y0 = y1 - static_cast<float>(entry.Height) * k;
            const bool italic = style.Italic || HasStyle(settings_.Style, FontStyles::Italic);
            // The slant pivots on the baseline: a point 10 above it moves about 2.1 to the right,
            // and parts below move left, so the pen position stays the same.
            const float s0 = italic ? (y0 - baseline) * ItalicShear : 0.0f;
            const float s1 = italic ? (y1 - baseline) * ItalicShear : 0.0f;
            TextQuad quad;
            quad.Corners[0] = {x0 + s0, y0};
            quad.Corners[1] = {x0 + s1, y1};
            quad.Corners[2] = {x1 + s1, y1};
            quad.Corners[3] = {x1 + s0, y0};
            quad.Uv = entry.Pixels;
            quad.Tint = colorOf(style);
            result.Quads.push_back(quad);
        };
        auto emitBar = [&](float x0, float x1, float y, float thickness, const RichTextStyle& style) {
            // Strongly negative spacing can make an advance zero or less, which leaves nothing to
            // draw.
            if (x1 <= x0) return;
            TextQuad quad;
            quad.Corners[0] = {x0, y - thickness * 0.5f};
            quad.Corners[1] = {x0, y + thickness * 0.5f};
            quad.Corners[2] = {x1, y + thickness * 0.5f};
            quad.Corners[3] = {x1, y - thickness * 0.5f};
            // A white area of the same atlas lets bars share a texture with the glyphs.
            quad.Uv = atlas->WhitePixels();
            quad.Tint = colorOf(style);
            result.Quads.push_back(quad);
        };

        float lineTop = top;
        for (std::size_t li = 0; li < pass.Lines.size(); ++li) {
            const Line& line = pass.Lines[li];
            if (li > 0) lineTop -= lineGap;
            // All characters of a line sit on one baseline, placed by the largest of them so that
            // it stays below the line's top.
            const float baseline = lineTop - font.Ascender(line.MaxSize);
            float x = area.XMin();
            float extraPerSpace = 0.0f;
            if (horizontal == HorizontalAlignment::Center) {
                x = area.XMin() + (area.Width - line.Width) * 0.5f;
            } else if (horizontal == HorizontalAlignment::Right) {
                x = area.XMax() - line.Width;
            } else if (horizontal == HorizontalAlignment::Justified && !line.ParagraphEnd && !line.Ellipsis) {
                // Justified text shares the free width among the visible spaces: 30 units over
                // three spaces adds 10 to each. The last line of a paragraph and lines with an
                // ellipsis stay at the left.
                int spaces = 0;
                for (int k = line.Start; k < line.VisibleEnd; ++k) spaces += pass.Chars[static_cast<std::size_t>(k)].Space ? 1 : 0;
                if (spaces > 0) extraPerSpace = std::max(0.0f, area.Width - line.Width) / static_cast<float>(spaces);
            }
            float pen = x;
            const bool allUnderline = HasStyle(settings_.Style, FontStyles::Underline);
            const bool allStrike = HasStyle(settings_.Style, FontStyles::Strikethrough);
            for (int k = line.Start; k < line.VisibleEnd; ++k) {
                const CharInfo& ci = pass.Chars[static_cast<std::size_t>(k)];
                if (ci.C == '\n') continue;
                const RichTextStyle& style = parsed_.Styles[ci.Style];
                if (!ci.Space && ci.C != ZeroWidthSpace) emitGlyph(ci.Glyph, ci.Size, pen, baseline, style);
                const float advance = ci.Advance + ci.Spacing + (ci.Space ? extraPerSpace : 0.0f);
                // Bars are drawn character by character, each with its own size and colour, and
                // meet because each covers the full advance, spaces included. They are at least
                // one pixel thick, so small text keeps its line.
                if (style.Underline || allUnderline)
                    emitBar(pen, pen + advance, baseline - 0.11f * ci.Size, std::max(0.06f * ci.Size, 1.0f / settings_.PixelScale), style);
                if (style.Strikethrough || allStrike)
                    emitBar(pen, pen + advance, baseline + 0.3f * ci.Size, std::max(0.06f * ci.Size, 1.0f / settings_.PixelScale), style);
                pen += advance;
            }
            if (line.Ellipsis) {
                // The ellipsis takes size and style from the last character kept, or from the
                // line's first one if none was.
                const int sourceIndex = line.VisibleEnd > line.Start ? line.VisibleEnd - 1 : line.Start;
                if (sourceIndex < static_cast<int>(pass.Chars.size())) {
                    const CharInfo& source = pass.Chars[static_cast<std::size_t>(sourceIndex)];
                    const RichTextStyle& style = parsed_.Styles[source.Style];
                    float extra = 0.0f;
                    const Font& styleFont = FontFor(style, extra);
                    Font::GlyphRef glyph = styleFont.Find(Ellipsis);
                    glyph.Embolden += extra;
                    emitGlyph(glyph, source.Size, pen, baseline, style);
                }
            }
            lineTop -= LineAdvance(line, size);
        }
        // Midline centres what is actually drawn rather than the line heights. It therefore has to
        // wait until all quads exist: if they reach from 38 to 58 around a centre of 50,
        // everything moves up by 2.
        if (vertical == VerticalAlignment::Midline && !result.Quads.empty()) {
            float minY = 1e30f, maxY = -1e30f;
            for (const TextQuad& q : result.Quads) {
                for (const glm::vec2& c : q.Corners) {
                    minY = std::min(minY, c.y);
                    maxY = std::max(maxY, c.y);
                }
            }
            const float shift = area.Center().y - (minY + maxY) * 0.5f;
            for (TextQuad& q : result.Quads) {
                for (glm::vec2& c : q.Corners) c.y += shift;
            }
        }
        // The atlas was cleared while this text was set: its first glyphs are gone.
        if (atlas->Generation() == generation) return result;
    }
    // The atlas was cleared during both tries, so the caller gets a default result without quads.
    TextLayoutResult empty;
    return empty;
}

} // namespace Engine::UI
