/*
 * Checks text from font lookup through line breaking, sizing and markup to the label component and
 * the glyph atlas. Tests of layout build a TextLayout from a string and settings, call Generate
 * for an area and inspect the lines, quads and flags that come back. The atlas argument is null
 * where only lines and measures are read, and real where quads are needed. Expected widths are
 * rebuilt from the font's own advances instead of being written as numbers. Label tests need a
 * Frame before they read the mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Text/Font.h"
#include "Engine/UI/Text/FontLocator.h"
#include "Engine/UI/Text/GlyphAtlas.h"
#include "Engine/UI/Text/ITextPreprocessor.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Text/TextLayout.h"
#include "Engine/UI/Text/Utf8.h"
#include "UiFixture.h"

namespace {

using Engine::UI::Font;
using Engine::UI::FontRole;
using Engine::UI::FontStyles;
using Engine::UI::GlyphAtlas;
using Engine::UI::TextAlignment;
using Engine::UI::TextLabel;
using Engine::UI::TextLayout;
using Engine::UI::TextOverflow;
using Engine::UI::TextSettings;
using Engine::UI::Utf8;

// Only the font, size and wrapping are set here; other fields keep their defaults, and a test
// changes just the ones it is about.
TextSettings Settings(float size, bool wrap = true) {
    TextSettings s;
    s.FontAsset = Font::Default(FontRole::Regular);
    s.FontSize = size;
    s.WordWrap = wrap;
    return s;
}

// The layout keeps lines as code points. After this they are UTF-8, so sizes and positions in the
// strings count bytes: a Cyrillic letter takes two.
std::vector<std::string> Lines(const Engine::UI::TextLayoutResult& result) {
    std::vector<std::string> lines;
    for (const auto& line : result.LineTexts) lines.push_back(Utf8::Encode(line));
    return lines;
}

// The separator shows what a break consumed: Russian lines join with a space, Chinese ones with
// nothing.
std::string Join(const std::vector<std::string>& lines, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? separator : "") + lines[i];
    return out;
}

TEST(UiFonts, BuiltInRolesCoverLatinCyrillicChineseAndTheGameSymbols) {
    const std::u32string needed = U"AZaz09·—…«»×←→‹›−ёЁжЯ简体中文花园";
    for (FontRole role : {FontRole::Regular, FontRole::Medium, FontRole::Bold}) {
        const auto font = Font::Default(role);
        // A character counts as covered when a fallback face has it, as the Chinese ones do.
        for (char32_t c : needed) {
            EXPECT_TRUE(font->HasCharacter(c)) << font->Name() << " lacks U+" << std::hex << static_cast<int>(c);
        }
        EXPECT_GT(font->Advance(U'Ж', 20), 0.0f);
    }
    // Medium and Bold are heavier than Regular, even in the Chinese fallback.
    const float regular = Font::Default(FontRole::Regular)->Advance(U'花', 100);
    // Weight is judged by the advance: the heavier the role, the wider the character has to be.
    EXPECT_GT(Font::Default(FontRole::Medium)->Advance(U'花', 100), regular);
    EXPECT_GT(Font::Default(FontRole::Bold)->Advance(U'花', 100), regular);
    const auto& info = Font::Default(FontRole::Regular)->GetFaceInfo();
    EXPECT_FLOAT_EQ(info.PointSize, 100.0f);
    EXPECT_NEAR(info.LineHeight, Font::Default(FontRole::Regular)->LineHeight(100), 1e-3f);
}

TEST(UiFonts, TheLocatorNamesTheMissingFileWhereItLookedAndThePackage) {
    // A missing file gives an empty result from TryFind but an exception from Find.
    EXPECT_FALSE(Engine::UI::FontLocator::TryFind("NoSuchFace.ttf").has_value());
    try {
        Engine::UI::FontLocator::Find("DejaVuSansNarrowMissing.ttf");
        FAIL() << "expected an IoError";
    } catch (const Engine::IoError& error) {
        const std::string message = error.what();
        // Only the useful parts of the message are checked, so its wording can change as long as
        // the file, the folder and the package stay in it.
        EXPECT_NE(message.find("DejaVuSansNarrowMissing.ttf"), std::string::npos);
        EXPECT_NE(message.find("/usr/share/fonts/truetype/dejavu"), std::string::npos);
        EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos);
    }
    EXPECT_THROW(Engine::UI::FontFace::Load("/nonexistent/font.ttf"), Engine::IoError);
}

TEST(UiTextWrapping, RussianBreaksAtSpacesAndNeverInsideAWord) {
    const std::string text = "Соберите урожай с грядок до заката, иначе зомби съедят всё";
    const TextLayout layout(text, Settings(24));
    const Engine::Rect area(0, 0, 260, 1000);
    const auto result = layout.Generate(area, nullptr);
    const auto lines = Lines(result);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Join(lines, " "), text) << "lines are whole words, split only at single spaces";
    const auto font = Font::Default(FontRole::Regular);
    for (const auto& line : lines) {
        // Comparing single bytes works here because in UTF-8 a space byte never occurs inside a
        // longer character.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        float width = 0;
        // The line's width is taken as the plain sum of its advances; the extra 0.01 in the limit
        // absorbs rounding.
        for (char32_t c : Utf8::Decode(line)) width += font->Advance(c, 24);
        EXPECT_LE(width, 260.01f) << line;
    }
    EXPECT_TRUE(result.Fits);
    // Each line is as full as it can be: the next line's first word would not have fitted.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // If the next line holds a single word, find returns npos and substr takes the whole line.
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        float width = 0;
        for (char32_t c : Utf8::Decode(lines[i] + " " + next)) width += font->Advance(c, 24);
        EXPECT_GT(width, 260.0f) << lines[i];
    }
}

TEST(UiTextWrapping, ChineseBreaksBetweenIdeographsButKeepsPunctuationWithItsWord) {
    const std::string text = "每天早上给植物浇水，保护花园免受僵尸的侵害。今晚会有更多的僵尸！";
    const TextLayout layout(text, Settings(20));
    // An ideograph at size 20 is 20 wide, so 185 holds nine (180) but not ten (200), which is the
    // limit checked below.
    const auto result = layout.Generate({0, 0, 185, 1000}, nullptr);
    const auto lines = Lines(result);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Join(lines, ""), text);
    const std::u32string closing = U"，。！";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string line = Utf8::Decode(lines[i]);
        EXPECT_LE(line.size(), 9u) << lines[i];
        if (i > 0) {
            // A closing mark that would start a line has to take the character before it along.
            EXPECT_EQ(closing.find(line.front()), std::u32string::npos) << "line starts with punctuation";
        }
    }
    EXPECT_TRUE(result.Fits) << "breaks between ideographs are not broken words";

    // Latin words among the ideographs stay whole.
    const auto mixed = Lines(TextLayout("花园Garden花园Garden花园", Settings(20)).Generate({0, 0, 110, 1000}, nullptr));
    for (const auto& line : mixed) {
        const auto pos = line.find("Gard");
        if (pos != std::string::npos) {
            EXPECT_NE(line.find("Garden"), std::string::npos) << line;
        }
    }
}

TEST(UiTextWrapping, AWordWiderThanTheLineIsCutAndReportedAsNotFitting) {
    const auto result = TextLayout("Сверхдлинноеслово", Settings(30)).Generate({0, 0, 120, 500}, nullptr);
    EXPECT_GE(result.LineCount, 2);
    // The area is tall enough for the pieces; it is the cut inside a word that clears Fits. The
    // joined lines show that no letter is lost.
    EXPECT_FALSE(result.Fits);
    EXPECT_EQ(Join(Lines(result), ""), "Сверхдлинноеслово");
}

TEST(UiTextAutoSize, PicksTheLargestSizeThatFits) {
    struct Case {
        const char* Text;
        Engine::Rect Area;
        bool Wrap;
    };
    const std::vector<Case> cases = {
        {"ЗАКОНЧИТЬ СЕЗОН", {0, 0, 300, 80}, true},
        {"Вернуться в игру", {0, 0, 220, 40}, false},
        {"简体中文设置", {0, 0, 150, 60}, true},
        {"Убито 3/10 зомби за ночь", {0, 0, 180, 90}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TextSettings s = Settings(18, c.Wrap);
        s.AutoSize = true;
        s.MinSize = 8;
        s.MaxSize = 60;
        const TextLayout layout(c.Text, s);
        const float size = layout.FitSize(c.Area);
        // The result must lie strictly between the limits, or the clamping could hide a search
        // that does not work.
        ASSERT_GT(size, 8.0f);
        ASSERT_LT(size, 60.0f);
        // This tests a size independently: it lays the text out at a fixed size with automatic
        // sizing left off.
        auto fits = [&](float at) {
            TextSettings fixed = Settings(at, c.Wrap);
            return TextLayout(c.Text, fixed).Generate(c.Area, nullptr).Fits;
        };
        EXPECT_TRUE(fits(size));
        // Together with the line above this pins the answer to within 0.1 of the largest size that
        // fits.
        EXPECT_FALSE(fits(size + 0.1f));
        EXPECT_FLOAT_EQ(layout.Generate(c.Area, nullptr).FontSize, size);
    }
    // A short text stops at the maximum; an impossible one stays at the minimum.
    TextSettings s = Settings(18);
    s.AutoSize = true;
    s.MinSize = 12;
    s.MaxSize = 24;
    EXPECT_FLOAT_EQ(TextLayout("ОК", s).FitSize({0, 0, 500, 500}), 24.0f);
    EXPECT_FLOAT_EQ(TextLayout("Очень длинный текст", s).FitSize({0, 0, 10, 10}), 12.0f);
}

TEST(UiRichText, SizeColourAndBoldTagsAreCaseInsensitiveAndUnknownTagsStayVisible) {
    TextSettings s = Settings(20);
    s.Tint = Engine::UI::Color(1, 1, 1, 0.5f);
    const TextLayout layout("<B>Жир</b> <COLOR=#FF0000>кра</Color> <size=200%>Бо</SIZE> <foo>x", s);
    EXPECT_EQ(layout.Parsed().PlainText(), "Жир кра Бо <foo>x");
    const auto& styles = layout.Parsed().Styles;
    // StyleOf maps a character of the plain text, tags removed, to an index into Styles. Counting
    // characters, к is 4, Б is 8 and the space after the closing size tag is 10.
    const auto& of = layout.Parsed().StyleOf;
    EXPECT_TRUE(styles[of[0]].Bold);
    EXPECT_FALSE(styles[of[4]].Bold);
    EXPECT_TRUE(styles[of[4]].HasColor);
    // 200% is relative to the base size passed in: 2 * 20 = 40.
    EXPECT_FLOAT_EQ(styles[of[8]].Resolve(20), 40.0f);
    EXPECT_FLOAT_EQ(styles[of[10]].Resolve(20), 20.0f) << "</size> restores the size";

    GlyphAtlas atlas(256, 1024);
    const auto result = layout.Generate({0, 0, 1000, 200}, &atlas);
    // Quads in order: Ж и р, к р а, Б о, then "<foo>x".
    ASSERT_GE(result.Quads.size(), 8u);
    // Spaces have no quad, so quad 3 is к although it is character 4 of the text.
    EXPECT_EQ(result.Quads[3].Tint.r, 255);
    EXPECT_EQ(result.Quads[3].Tint.g, 0);
    // The tag gives only red, green and blue; alpha comes from the tint, 0.5 * 255 rounded to 128.
    EXPECT_EQ(result.Quads[3].Tint.a, 128) << "a tag colour keeps the label's alpha";
    EXPECT_EQ(result.Quads[0].Tint.g, 255);
    const float small = result.Quads[4].Corners[1].y - result.Quads[4].Corners[0].y;
    const float big = result.Quads[6].Corners[1].y - result.Quads[6].Corners[0].y;
    // The letters compared differ, р against a doubled Б, so the test asks for 1.6 times the
    // height and not for exactly 2.
    EXPECT_GT(big, small * 1.6f);
    // Bold uses the bold face: the same letters are wider.
    EXPECT_GT(TextLayout("<b>Жир</b>", s).Measure().x, TextLayout("Жир", s).Measure().x);
}

TEST(UiTextStyles, SpacingAddsHundredthsOfAnEmAndBoldIsSynthesisedWithoutABoldFace) {
    TextSettings plain = Settings(20, false);
    TextSettings spaced = plain;
    spaced.CharacterSpacing = 10; // a tenth of an em after every character but the last
    const float width = TextLayout("Поле", plain).Measure().x;
    // Ten hundredths of 20 is 2 pixels, and four letters have three gaps, so the text grows by 6.
    EXPECT_NEAR(TextLayout("Поле", spaced).Measure().x, width + 3 * 2.0f, 1e-3f);
    TextSettings lines = plain;
    lines.LineSpacing = -25;
    const float lineHeight = plain.FontAsset->LineHeight(20);
    // Line spacing uses the same unit: -25 hundredths of 20 is -5, applied to the two gaps between
    // three lines.
    EXPECT_NEAR(TextLayout("А\nБ\nВ", lines).Measure().y, 3 * lineHeight - 2 * 5.0f, 1e-3f);

    // A font of one regular face has no bold face to switch to: strokes are thickened.
    const auto single = Font::Create("Regular only", {{Font::Default(FontRole::Regular)->Faces().front().Face, 0.0f}});
    TextSettings s = Settings(40, false);
    s.FontAsset = single;
    EXPECT_GT(TextLayout("<b>Жук</b>", s).Measure().x, TextLayout("Жук", s).Measure().x);
    GlyphAtlas atlas(256, 1024);
    // The quad is copied out of a temporary result, and at() throws if the layout made no quads.
    const auto regular = TextLayout("Ж", s).Generate({0, 0, 200, 100}, &atlas).Quads.at(0);
    const auto bold = TextLayout("<b>Ж</b>", s).Generate({0, 0, 200, 100}, &atlas).Quads.at(0);
    // Uv sizes are fractions of the texture, so they compare fairly only because both quads come
    // from the same atlas.
    EXPECT_GT(bold.Uv.Width, regular.Uv.Width) << "the emboldened glyph is wider in the atlas";
}

TEST(UiTextStyles, UpperCaseCoversCyrillicAndOverflowModesCutTheText) {
    TextSettings s = Settings(20);
    s.Style = FontStyles::UpperCase;
    // ё and Ё lie outside the continuous а..я and А..Я ranges, so a simple offset between the
    // cases would miss them.
    EXPECT_EQ(TextLayout("ёлка, щит и Ärger", s).Parsed().PlainText(), "ЁЛКА, ЩИТ И ÄRGER");
    EXPECT_EQ(Utf8::ToLowerInvariant("ВЕРНУТЬСЯ Ё"), "вернуться ё");

    const std::string text = "Сегодня ночью придут зомби, готовьте защиту и собирайте урожай";
    TextSettings ellipsis = Settings(20);
    ellipsis.Overflow = TextOverflow::Ellipsis;
    ellipsis.MaxVisibleLines = 2;
    const auto cut = TextLayout(text, ellipsis).Generate({0, 0, 200, 500}, nullptr);
    ASSERT_EQ(cut.LineCount, 2);
    EXPECT_TRUE(cut.Truncated);
    // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes.
    EXPECT_EQ(Utf8::Encode(cut.LineTexts[1]).substr(Utf8::Encode(cut.LineTexts[1]).size() - 3), "…");
    EXPECT_LE(cut.Size.x, 200.01f);

    TextSettings truncate = Settings(20, false);
    truncate.Overflow = TextOverflow::Truncate;
    const auto clipped = TextLayout(text, truncate).Generate({0, 0, 150, 30}, nullptr);
    EXPECT_TRUE(clipped.Truncated);
    EXPECT_LE(clipped.Size.x, 150.01f);
    TextSettings overflow = Settings(20, false);
    // The same text and area in the default mode run past 150, which shows that the limit above
    // comes from truncation.
    EXPECT_GT(TextLayout(text, overflow).Generate({0, 0, 150, 30}, nullptr).Size.x, 150.0f);
}

class UiTextLabelTest : public UiTesting::UiFixture {};

// Upper-cases what it is given, standing in for the translation the game installs.
class Shouting final : public Engine::UI::ITextPreprocessor {
public:
    std::string PreprocessText(const std::string& text) override { return Utf8::ToUpperInvariant(text); }
};

TEST_F(UiTextLabelTest, PreprocessorChangesWhatIsDrawnButNotTheSourceText) {
    auto& canvas = Canvas();
    auto& go = Ui(canvas, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto& label = go.AddComponent<TextLabel>();
    label.SetText("настройки");
    label.SetFontSize(30);
    Frame();
    const auto plainVertices = label.Mesh().Vertices.size();
    Shouting shouting;
    // The label receives a plain pointer and lives longer than this local object, so the
    // preprocessor has to be removed before the test ends.
    label.SetTextPreprocessor(&shouting);
    Frame();
    EXPECT_EQ(label.Text(), "настройки");
    EXPECT_EQ(label.DisplayedText(), "НАСТРОЙКИ");
    EXPECT_EQ(label.ParsedText(), "НАСТРОЙКИ");
    // The word has nine letters in either case, so a different count would mean stale or doubled
    // quads.
    EXPECT_EQ(label.Mesh().Vertices.size(), plainVertices);
    EXPECT_GT(label.PreferredWidth(), 0.0f);
    label.SetTextPreprocessor(nullptr);
    // Removing the preprocessor must by itself make the label parse its text again, as SetText is
    // not called.
    Frame();
    EXPECT_EQ(label.ParsedText(), "настройки");
}

TEST_F(UiTextLabelTest, MetricsAndAlignmentWorkFromTheLabel) {
    auto& canvas = Canvas();
    auto& go = Ui(canvas, "Value", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& label = go.AddComponent<TextLabel>();
    label.SetFontSize(20);
    label.SetText("Громкость музыки");
    label.SetMargin({10, 0, 10, 0});
    const auto font = Font::Default(FontRole::Regular);
    EXPECT_NEAR(label.LineHeight(), font->LineHeight(20), 1e-4f);
    EXPECT_NEAR(label.GetAdvance(U'Г'), font->Advance(U'Г', 20), 1e-4f);
    EXPECT_TRUE(label.HasCharacter(U'中'));
    // These measures are asked for before a frame has run with this text, so they cannot depend on
    // a finished mesh.
    const float oneLine = label.PreferredHeightForWidth(1000);
    EXPECT_NEAR(oneLine, font->LineHeight(20), 1e-3f);
    // At this width the text breaks at its one space and takes two lines.
    EXPECT_NEAR(label.PreferredHeightForWidth(200), 2 * font->LineHeight(20), 1e-3f);
    const glm::vec2 preferred = label.GetPreferredValues("Громкость", 1000);
    EXPECT_GT(preferred.x, 20.0f);

    label.SetAlignment(TextAlignment::Right);
    Frame();
    float maxX = -1e9f;
    for (const auto& v : label.Mesh().Vertices) maxX = std::max(maxX, v.Position.x);
    // Positions are relative to the central pivot, so the 400-wide rectangle ends at 200 and the
    // margin moves the edge to 190. The tolerance of 3 allows for the space around a glyph within
    // its quad.
    EXPECT_NEAR(maxX, 200 - 10, 3.0f) << "right-aligned inside the right margin";
    label.SetAlignment(TextAlignment::Center);
    Frame();
    float minX = 1e9f;
    maxX = -1e9f;
    for (const auto& v : label.Mesh().Vertices) {
        minX = std::min(minX, v.Position.x);
        maxX = std::max(maxX, v.Position.x);
    }
    // With equal margins the centre stays at 0, so the leftmost and rightmost positions cancel
    // out.
    EXPECT_NEAR(minX + maxX, 0.0f, 3.0f);
}

TEST(UiGlyphAtlas, GrowingKeepsGlyphPixelsAndClearingChangesTheGeneration) {
    GlyphAtlas atlas(64, 256);
    const auto& face = *Font::Default(FontRole::Regular)->Faces().front().Face;
    const auto first = atlas.Get(face, face.GlyphIndex(U'Ж'), 24, 0.0f);
    // The pixel in the middle of the glyph stands for its contents, to be compared after the atlas
    // has grown.
    const auto before = atlas.GetTexture()->GetPixel(static_cast<int>(first.Pixels.X + first.Pixels.Width / 2),
                                                     static_cast<int>(first.Pixels.Y + first.Pixels.Height / 2));
    // А to я is an unbroken run of 64 code points, enough glyphs to push the atlas past its first
    // 64 x 64.
    for (char32_t c = U'А'; c <= U'я'; ++c) atlas.Get(face, face.GlyphIndex(c), 24, 0.0f);
    EXPECT_GT(atlas.GetTexture()->Width() * atlas.GetTexture()->Height(), 64 * 64);
    const auto again = atlas.Get(face, face.GlyphIndex(U'Ж'), 24, 0.0f);
    // Rectangles are in texture pixels and must not move on growth, or glyphs handed out earlier
    // would point at the wrong place.
    EXPECT_EQ(again.Pixels, first.Pixels);
    EXPECT_EQ(atlas.GetTexture()->GetPixel(static_cast<int>(first.Pixels.X + first.Pixels.Width / 2),
                                           static_cast<int>(first.Pixels.Y + first.Pixels.Height / 2)),
              before);
    // Read after the growth, so the later comparison sees only the clearing.
    const auto generation = atlas.Generation();
    // Far more glyphs than 256 x 256 holds: the atlas clears itself and carries on.
    Engine::CaptureLogScope log;
    // Size is part of a glyph's identity in the atlas, so one letter at 30 sizes makes 30 entries.
    for (int size = 30; size < 60; ++size) atlas.Get(face, face.GlyphIndex(U'Ж'), size, 0.0f);
    // A new generation tells holders of earlier rectangles that these no longer apply.
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Glyph atlas is full at 256x256"));
}

} // namespace
