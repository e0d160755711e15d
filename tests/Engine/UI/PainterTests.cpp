// The CPU painter, the sprite registry and the font library.
#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/UI/Painter.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/FontLibrary.h"

namespace {

using namespace Engine::UI;

// The painter draws straight into the texture it is given, so the shared pointer can be returned
// and read after the painter is gone. Pixels that no call touches keep alpha 0, which the tests
// below use as their sign of empty space.
std::shared_ptr<Texture> Painted(const std::function<void(Painter&)>& paint, int size = 64) {
    auto texture = Texture::Create(size, size);
    Painter painter(*texture);
    paint(painter);
    return texture;
}

TEST(PainterTest, ARoundedRectangleIsClearAtItsCornerSolidInsideAndPartlyCoveredAtItsEdge) {
    const auto texture = Painted([](Painter& p) {
        // The first radius belongs to the bottom-left corner and the second, 0, to the
        // bottom-right. The arc's centre is (16, 16), and the centre of pixel (0, 0) lies about
        // 21.9 from it, well outside radius 16.
        p.FillRoundedRect({0, 0, 64, 64}, {16, 0, 16, 16}, Paint::Solid(Color::White()));
    });
    EXPECT_EQ(texture->GetPixel(0, 0).a, 0) << "the bottom-left corner is rounded away";
    EXPECT_EQ(texture->GetPixel(63, 0).a, 255) << "a square corner keeps its pixel";
    EXPECT_EQ(texture->GetPixel(32, 32).a, 255);
    // On the arc the pixel is partly covered: anti-aliased.
    int partial = 0;
    // The diagonal crosses the arc near 16 - 16 / √2 = 4.7, so pixel (4, 4) should be the blended
    // one. A hard edge would give only 0 or 255 and leave the count at zero.
    for (int i = 0; i < 16; ++i) {
        const int a = texture->GetPixel(i, i).a;
        partial += a > 0 && a < 255 ? 1 : 0;
    }
    EXPECT_GE(partial, 1);
}

TEST(PainterTest, AGradientChangesMonotonicallyAlongItsAxis) {
    const auto texture = Painted([](Painter& p) {
        p.FillRoundedRect({0, 0, 64, 64}, {}, Paint::Linear({0, 64}, Color::White(), {0, 0}, Color::Black()));
    });
    for (int y = 1; y < 64; ++y) EXPECT_GE(texture->GetPixel(10, y).r, texture->GetPixel(10, y - 1).r) << y;
    // A flat fill would pass the loop above, because equal neighbours are allowed; this check
    // demands a real span from black to white.
    EXPECT_GT(texture->GetPixel(10, 63).r, texture->GetPixel(10, 0).r + 200);
    const auto radial = Painted([](Painter& p) {
        p.FillDisc({32, 32}, 30, Paint::Radial({32, 32}, 30, Color::White(), Color::Black()));
    });
    // The walk stops at x 59, short of the disc's rim at 62, so edge blending plays no part.
    for (int x = 33; x < 60; ++x) EXPECT_LE(radial->GetPixel(x, 32).r, radial->GetPixel(x - 1, 32).r) << x;
}

TEST(PainterTest, StrokesRingsLinesPolygonsAndShadowsCoverWhereTheyShould) {
    const auto texture = Painted([](Painter& p) {
        // The offset moves the shadow's centre to (16, 45), beside the sample at y 44, while y 60
        // is about 15 away from a disc of radius 8. Opacity 0.6 caps alpha at 153, hence the limit
        // of 100 below.
        p.DropShadow(Shape::Disc({16, 48}, 8), 6, {0, -3}, {0, 0, 0, 0.6f});
        p.StrokeRing({48, 48}, 10, 3, Paint::Solid(Color::White()));
        p.DrawLine({4, 4}, {28, 4}, 4, Paint::Solid(Color::White()));
        p.FillPolygon({{36, 4}, {60, 4}, {48, 28}}, Paint::Solid(Color::White()));
        p.StrokeRoundedRect({2, 2, 60, 60}, CornerRadii::All(8), 1, Paint::Solid({1, 0, 0, 1}));
    });
    EXPECT_EQ(texture->GetPixel(58, 48).a, 255) << "on the ring";
    EXPECT_EQ(texture->GetPixel(48, 48).a, 0) << "inside the ring";
    // Half the line's width is 2, so the cap starting at x 4 ends at x 2: pixel 1 is outside and
    // pixel 3 inside.
    EXPECT_EQ(texture->GetPixel(1, 4).a, 0) << "beyond the line's round cap";
    EXPECT_EQ(texture->GetPixel(3, 4).a, 255) << "within the cap";
    EXPECT_EQ(texture->GetPixel(48, 10).a, 255) << "in the triangle";
    // At this height the triangle's left edge is at about x 47.
    EXPECT_EQ(texture->GetPixel(38, 26).a, 0) << "outside the triangle";
    const int shadow = texture->GetPixel(16, 44).a, beyond = texture->GetPixel(16, 60).a;
    EXPECT_GT(shadow, 100);
    EXPECT_LT(beyond, shadow) << "the shadow fades out";
    // Only the red stroke can reach this pixel: the line's cap ends at x 30 and the triangle
    // starts at y 4.
    EXPECT_EQ(texture->GetPixel(32, 2).r, 255) << "the stroke lies just inside the edge";
}

TEST(PainterTest, TheSameCallsGiveTheSameBytes) {
    const auto paint = [](Painter& p) {
        p.DropShadow(Shape::RoundedRect({8, 8, 40, 40}, CornerRadii::All(10)), 5, {0, -2}, {0, 0, 0, 0.5f});
        p.FillRoundedRect({8, 8, 40, 40}, CornerRadii::All(10),
                          Paint::Linear({0, 48}, Color::White(), {0, 8}, {0.8f, 0.8f, 0.8f, 1}));
        p.FillPolygon({{10, 10}, {50, 20}, {30, 50}}, Paint::Solid({0.2f, 0.6f, 0.3f, 0.7f}));
    };
    // Two separate textures are painted and compared exactly, blended edges included.
    EXPECT_EQ(Painted(paint)->Pixels(), Painted(paint)->Pixels());
}

TEST(SpriteRegistryTest, FindsSpritesByNameAndRefusesNamelessOnes) {
    SpriteRegistry registry;
    registry.Add(Sprite::Create("UiArt/Button", Texture::White(), {}, {16, 16, 16, 16}));
    ASSERT_NE(registry.Find("UiArt/Button"), nullptr);
    // A border of 16 is cut to half the one-pixel side, so opposite borders meet without crossing.
    EXPECT_EQ(registry.Find("UiArt/Button")->Border(), glm::vec4(0.5f)) << "borders stay within the 1x1 texture";
    EXPECT_EQ(registry.Find("UiArt/Nothing"), nullptr);
    EXPECT_THROW(registry.Add(nullptr), Engine::ArgumentNullError);
    EXPECT_THROW(registry.Add(Sprite::Create("", Texture::White())), Engine::ArgumentError);
}

TEST(FontLibraryTest, BuiltInFontsAnswerToRoleAndFaceNameAndAddedOnesToTheirName) {
    FontLibrary library;
    // These comparisons are of the font objects themselves, so Font::Default has to hand out the
    // same one on repeated calls.
    EXPECT_EQ(library.Find("Bold"), Font::Default(FontRole::Bold));
    EXPECT_EQ(library.Find("DejaVu Sans Medium"), Font::Default(FontRole::Medium));
    EXPECT_EQ(library.Find("Comic"), nullptr);
    // The key is the name passed in, not the font's own.
    library.Add("Comic", Font::Default(FontRole::Regular));
    EXPECT_EQ(library.Find("Comic"), Font::Default(FontRole::Regular));
}

TEST(AssetLoadContextTest, SpriteAndFontReferencesFailClearlyWhenTheyResolveToNothing) {
    Engine::AssetLoadContext context("UI/Theme", {});
    // An empty reference means "not set" and gives null even without a registry; a name that
    // cannot be resolved throws.
    EXPECT_EQ(context.SpriteRef(""), nullptr);
    try {
        context.SpriteRef("UiArt/Button", "NormalSprite");
        // Without this, a call that returned normally would let the test pass.
        FAIL();
    } catch (const Engine::ConfigAssetError& error) {
        EXPECT_STREQ(error.what(),
                     "Theme: field 'NormalSprite': cannot resolve the sprite 'UiArt/Button': no sprite registry is available");
    }
    // Here a resolver exists but finds nothing, so the message blames the font name, not a missing
    // resolver.
    context.SetFontResolver([](const std::string&) { return nullptr; });
    try {
        context.FontRef("Heavy", "BoldFont");
        FAIL();
    } catch (const Engine::ConfigAssetError& error) {
        EXPECT_STREQ(error.what(), "Theme: field 'BoldFont': unknown font 'Heavy'");
    }
}

} // namespace
