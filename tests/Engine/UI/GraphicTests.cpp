/*
 * Checks the geometry and colours that UI graphics produce. Tests look at two stages: Rebuild
 * fills a graphic's own mesh, in coordinates around its pivot, while a canvas update fills its
 * cache with screen positions after clipping, tinting and group alpha. Helpers reduce a mesh to
 * its sorted distinct coordinates, so grids can be compared without knowing the vertex order.
 * Later tests step the host's clock for colour fades and read the draw order and the frame's
 * combined draw list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "Engine/UI/Graphics/Shadow.h"
#include "UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::UI::Color;
using Engine::UI::DrawVertex;
using Engine::UI::Image;
using Engine::UI::Sprite;
using Engine::UI::Texture;
using Engine::UI::UIVertex;

constexpr float Near = 1e-3f;

// Distinct sorted coordinates of a mesh, which describe a 9-slice grid exactly.
std::vector<float> Distinct(const std::vector<UIVertex>& vertices, int axis, bool uv = false) {
    std::vector<float> values;
    // Axis 0 is x or u and axis 1 is y or v, depending on the uv flag.
    for (const UIVertex& v : vertices) values.push_back(uv ? v.Uv0[axis] : v.Position[axis]);
    // The sort must come first, because std::unique merges only neighbours. Values closer than
    // 1e-4 count as one grid line, so rounding differences between cells do not add extra lines.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }),
                 values.end());
    return values;
}

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
    // reading past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], Near) << "index " << i;
}

class UiGraphicTest : public UiTesting::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &Canvas();
        UpdateCanvases();
        texture = Texture::Create(64, 64, "Panel");
        texture->Fill({255, 255, 255, 255});
        // A 64 x 64 frame with 16-pixel borders.
        framed = Sprite::Create("panel_frame", texture, {}, {16, 16, 16, 16});
    }

    // A null parent means the canvas. Anchors lie at the parent's centre, so the position is an
    // offset from there, and a 200-wide image has mesh coordinates from -100 to 100.
    Image& MakeImage(const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0}, GameObject* parent = nullptr) {
        auto& go = Ui(parent ? *parent : *canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return go.AddComponent<Image>();
    }

    GameObject* canvas = nullptr;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> framed;
};

// Xs and Ys are the expected grid lines in rising order. The multiplier divides the 16-unit
// border: with 2 it is 8 units wide, so the second line is at -100 + 8 = -92; with 0.5 it is 32,
// which gives -68.
struct SlicedCase {
    const char* Name;
    glm::vec2 Size;
    float Multiplier;
    std::vector<float> Xs, Ys;
};

TEST_F(UiGraphicTest, SlicedImageKeepsCornersAndScalesBordersByTheMultiplier) {
    const std::vector<SlicedCase> cases = {
        {"native borders", {200, 100}, 1.0f, {-100, -84, 84, 100}, {-50, -34, 34, 50}},
        {"multiplier 2 halves borders", {200, 100}, 2.0f, {-100, -92, 92, 100}, {-50, -42, 42, 50}},
        {"multiplier 0.5 doubles them", {200, 100}, 0.5f, {-100, -68, 68, 100}, {-50, -18, 18, 50}},
        // 20 units cannot hold two 16-unit borders: both shrink to 10 and the middle vanishes.
        {"rectangle smaller than its borders", {20, 100}, 1.0f, {-10, 0, 10}, {-50, -34, 34, 50}},
    };
    for (const SlicedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Image& image = MakeImage(c.Name, c.Size);
        image.SetSprite(framed);
        image.SetType(Image::Type::Sliced);
        image.SetPixelsPerUnitMultiplier(c.Multiplier);
        // Builds the mesh at once, so no canvas update is needed before reading it.
        image.Rebuild();
        const auto& vertices = image.Mesh().Vertices;
        // The narrow case has three x lines but still four u lines: the outer columns meet at x =
        // 0, where the left one ends at u = 0.25 and the right one begins at 0.75.
        ExpectValues(Distinct(vertices, 0), c.Xs);
        ExpectValues(Distinct(vertices, 1), c.Ys);
        // Texture coordinates always cut the sprite at its borders: 16 / 64 from each side.
        ExpectValues(Distinct(vertices, 0, true), {0, 0.25f, 0.75f, 1});
    }

    Image& hollow = MakeImage("Hollow", {200, 100});
    hollow.SetSprite(framed);
    hollow.SetType(Image::Type::Sliced);
    hollow.SetFillCenter(false);
    hollow.Rebuild();
    // The nine cells lose their centre, which leaves eight with four vertices each.
    EXPECT_EQ(hollow.Mesh().Vertices.size(), 8u * 4u);
}

TEST_F(UiGraphicTest, FilledImageRevealsAFractionFromItsOrigin) {
    Image& bar = MakeImage("Bar", {200, 20});
    // This sprite has no borders and spans the whole texture, so its u range runs from 0 to 1 and
    // follows the filled part directly.
    bar.SetSprite(Sprite::Create("bar", texture));
    bar.SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod Method;
        Image::FillOrigin Origin;
        float Amount;
        float X0, X1, Y0, Y1, U0, U1;
    };
    // A quarter of 200 units is 50, so filling from the start ends at -50 and filling from the end
    // begins at 50. The vertical case cuts the height and leaves u whole. An amount of 1.7 must
    // give the same result as 1.
    const std::vector<Case> cases = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Start, 0.25f, -100, -50, -10, 10, 0, 0.25f},
        {Image::FillMethod::Horizontal, Image::FillOrigin::End, 0.25f, 50, 100, -10, 10, 0.75f, 1},
        {Image::FillMethod::Vertical, Image::FillOrigin::Start, 0.5f, -100, 100, -10, 0, 0, 1},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Start, 1.7f, -100, 100, -10, 10, 0, 1},
    };
    for (const Case& c : cases) {
        bar.SetFillMethod(c.Method);
        bar.SetFillOrigin(c.Origin);
        bar.SetFillAmount(c.Amount);
        bar.Rebuild();
        const auto& v = bar.Mesh().Vertices;
        ASSERT_EQ(v.size(), 4u);
        ExpectValues(Distinct(v, 0), {c.X0, c.X1});
        ExpectValues(Distinct(v, 1), {c.Y0, c.Y1});
        ExpectValues(Distinct(v, 0, true), {c.U0, c.U1});
    }
    // An empty fill must give no vertices at all, rather than a quad without width.
    bar.SetFillAmount(0);
    bar.Rebuild();
    EXPECT_TRUE(bar.Mesh().Vertices.empty());
}

TEST_F(UiGraphicTest, PreserveAspectFitsTheSpriteByThePivotAndRawImageUsesItsUvRect) {
    auto wide = Sprite::Create("wide", Texture::Create(200, 100));
    Image& icon = MakeImage("Icon", {100, 100});
    // Mesh coordinates count from the pivot, so the rectangle now runs from 0 to 100 in height.
    Rect(icon.GetGameObject()).SetPivot({0.5f, 0.0f});
    icon.SetSprite(wide);
    // The 200 x 100 picture is scaled by 0.5 to fit the 100-unit width, giving 100 x 50. The 50
    // units left over all go above it, because the pivot is at the bottom.
    icon.SetPreserveAspect(true);
    icon.Rebuild();
    ExpectValues(Distinct(icon.Mesh().Vertices, 0), {-50, 50});
    // Pivot at the bottom: the 50-high picture sits on the bottom edge.
    ExpectValues(Distinct(icon.Mesh().Vertices, 1), {0, 50});

    auto& rawObject = Ui(*canvas, "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& raw = rawObject.AddComponent<Engine::UI::RawImage>();
    raw.SetTexture(texture);
    // The values are x, y, width and height, so v runs from 0.25 to 0.25 + 0.5 = 0.75.
    raw.SetUvRect({0, 0.25f, 1, 0.5f});
    raw.Rebuild();
    ExpectValues(Distinct(raw.Mesh().Vertices, 1, true), {0.25f, 0.75f});
}

TEST_F(UiGraphicTest, TintsAboveOneBrightenAndGroupAlphaMultipliesDownTheTree) {
    auto& panel = Ui(*canvas, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.AddComponent<Engine::UI::CanvasGroup>().SetAlpha(0.5f);
    auto& inner = Ui(panel, "Inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    inner.AddComponent<Engine::UI::CanvasGroup>().SetAlpha(0.5f);
    Image& image = MakeImage("Artwork", {100, 100}, {0, 0}, &inner);
    image.SetColor({0.5f, 0.4f, 0.25f, 1.0f});
    // A duration of zero applies the tint immediately. It is kept apart from the image's colour
    // and multiplied with it, so it may exceed 1.
    image.CrossFadeColor({1.2f, 1.2f, 1.2f, 1.0f}, 0.0f, true, true);
    UpdateCanvases();
    const auto& out = image.Cache().Vertices;
    ASSERT_FALSE(out.empty());
    const Color tint = out.front().Tint;
    // Red is 0.5 * 1.2 = 0.6, and the other channels follow in the same way. Alpha is 1 * 0.5 *
    // 0.5 = 0.25 from the two nested groups. Mesh colours are bytes with steps of about 0.004,
    // which fits within the tolerance.
    EXPECT_NEAR(tint.r, 0.6f, 0.005f);
    EXPECT_NEAR(tint.g, 0.48f, 0.005f);
    EXPECT_NEAR(tint.b, 0.3f, 0.005f);
    EXPECT_NEAR(tint.a, 0.25f, 0.005f);

    // A group that ignores its parents starts afresh.
    inner.GetComponent<Engine::UI::CanvasGroup>()->SetIgnoreParentGroups(true);
    UpdateCanvases();
    // Only the inner group's 0.5 is left. The cache is read again because the tint above is a copy
    // from before the update.
    EXPECT_NEAR(image.Cache().Vertices.front().Tint.a, 0.5f, 0.005f);
}

TEST_F(UiGraphicTest, CrossFadeRunsOnRealTimeWhileTheGameIsPaused) {
    Image& image = MakeImage("Button", {100, 40});
    Frame();
    Engine::Time::SetTimeScale(0.0f);
    // The first flag makes the fade ignore the time scale; the later call passes false to get the
    // opposite.
    image.CrossFadeColor({0.0f, 0.0f, 0.0f, 1.0f}, 0.1f, true, true);
    host.Step(0.05f);
    EXPECT_NEAR(image.TintColor().r, 0.5f, 0.02f);
    // Together the steps make 0.11 seconds, just past the fade's 0.1, so it must stop exactly at
    // its target.
    host.Step(0.06f);
    EXPECT_NEAR(image.TintColor().r, 0.0f, 1e-4f);
    // On scaled time the same fade waits for the clock.
    image.CrossFadeColor({1, 1, 1, 1}, 0.1f, false, true);
    // Twice the fade's duration passes in real time, yet with a time scale of zero the colour must
    // not move.
    host.Step(0.2f);
    EXPECT_NEAR(image.TintColor().r, 0.0f, 1e-4f);
    // The time scale is set through Engine::Time and not through this test's objects, so it is put
    // back here. The checks above are EXPECTs, which do not end the test, so a failure still
    // reaches this line.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiGraphicTest, RectMaskClipsGeometryAndCullsWhatLiesOutside) {
    // A 200 x 100 viewport at the screen centre; a 100 x 100 child straddles its right edge.
    auto& viewport = Ui(*canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    viewport.AddComponent<Engine::UI::RectMask2D>();
    // The screen centre is at x = 960, so the viewport spans 860 to 1060 and this child 1010 to
    // 1110. Its visible part is 1010 to 1060, half its width. Outside starts at 1310 and must
    // vanish.
    Image& straddling = MakeImage("Straddling", {100, 100}, {100, 0}, &viewport);
    Image& outside = MakeImage("Outside", {100, 100}, {400, 0}, &viewport);
    Image& unmasked = MakeImage("Unmasked", {100, 100}, {100, 0}, &viewport);
    unmasked.SetMaskable(false);
    UpdateCanvases();

    // The starting values are far off any screen, so an empty cache fails the checks below.
    float maxX = -1e9f, minX = 1e9f;
    for (const DrawVertex& v : straddling.Cache().Vertices) {
        maxX = std::max(maxX, v.Position.x);
        minX = std::min(minX, v.Position.x);
    }
    EXPECT_NEAR(minX, 960 + 50, Near);
    EXPECT_NEAR(maxX, 960 + 100, Near);
    // Texture coordinates are cut with the geometry: the left half of the texture remains.
    float maxU = 0;
    for (const DrawVertex& v : straddling.Cache().Vertices) maxU = std::max(maxU, v.Uv.x);
    EXPECT_NEAR(maxU, 0.5f, Near);
    EXPECT_TRUE(outside.Cache().Vertices.empty());
    float unmaskedMax = -1e9f;
    for (const DrawVertex& v : unmasked.Cache().Vertices) unmaskedMax = std::max(unmaskedMax, v.Position.x);
    EXPECT_NEAR(unmaskedMax, 960 + 150, Near);
}

TEST_F(UiGraphicTest, ShadowAndOutlineDrawCopiesBehindTheGraphic) {
    Image& image = MakeImage("Ghost", {10, 10});
    image.SetColor({1, 1, 1, 0.5f});
    auto& shadow = image.GetGameObject().AddComponent<Engine::UI::Shadow>();
    shadow.SetEffectColor({0, 0, 0, 0.46f});
    shadow.SetEffectDistance({5, -5});
    image.Rebuild();
    const auto& v = image.Mesh().Vertices;
    // Effects work on separate triangles, so a quad counts six vertices: six for the shadow copy
    // and six for the image.
    ASSERT_EQ(v.size(), 12u);
    // The copy comes first, offset and in the effect colour with the graphic's alpha.
    EXPECT_NEAR(v[0].Position.x, -5 + 5, Near);
    EXPECT_NEAR(v[0].Position.y, -5 - 5, Near);
    EXPECT_EQ(v[0].Tint.r, 0);
    // Alpha 0.46 becomes 117 and 0.5 becomes 128 as bytes. Their product divided by 255 is 58 in
    // whole numbers.
    EXPECT_EQ(v[0].Tint.a, static_cast<std::uint8_t>((117u * 128u) / 255u));
    // Vertex 6 is the first one of the graphic itself, still white.
    EXPECT_EQ(v[6].Tint.r, 255);

    // The shadow has to be off here, or its copy would be outlined too and double the count.
    shadow.SetEnabled(false);
    image.GetGameObject().AddComponent<Engine::UI::Outline>().SetUseGraphicAlpha(false);
    image.Rebuild();
    // Four outline copies plus the graphic, six vertices each.
    EXPECT_EQ(image.Mesh().Vertices.size(), 5u * 6u);
    // The outline keeps its own alpha. Multiplied by the graphic's it would be 128 * 128 / 255 =
    // 64.
    EXPECT_EQ(image.Mesh().Vertices[0].Tint.a, 128);
}

// A custom mesh: one triangle in the lower-left half of the rectangle.
class Wedge final : public Engine::UI::Graphic {
protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override {
        const Engine::Rect r = GetPixelAdjustedRect();
        vh.AddVert({r.XMin(), r.YMin(), 0}, {255, 0, 0, 255}, {0, 0});
        vh.AddVert({r.XMin(), r.YMax(), 0}, {255, 0, 0, 255}, {0, 1});
        vh.AddVert({r.XMax(), r.YMin(), 0}, {255, 0, 0, 255}, {1, 0});
        // The indices refer to the vertices in the order they were added.
        vh.AddTriangle(0, 1, 2);
    }
};

TEST_F(UiGraphicTest, DrawOrderFollowsHierarchyAndSiblingsAndCustomMeshesAreDrawn) {
    auto& back = Ui(*canvas, "Back");
    back.AddComponent<Image>();
    auto& child = Ui(back, "BackChild");
    auto& wedge = child.AddComponent<Wedge>();
    auto& front = Ui(*canvas, "Front");
    front.AddComponent<Image>();
    UpdateCanvases();
    const auto order = canvas->GetComponent<Engine::UI::Canvas>()->OrderedGraphics();
    // A parent is drawn before its children, and a whole subtree before the next sibling.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(&order[0]->GetGameObject(), &back);
    EXPECT_EQ(&order[1]->GetGameObject(), &child);
    EXPECT_EQ(&order[2]->GetGameObject(), &front);
    EXPECT_EQ(wedge.Cache().Indices.size(), 3u);

    // Back now follows Front and takes its child along, so the depths become Front 0, Back 1 and
    // the wedge 2.
    back.GetTransform().SetAsLastSibling();
    UpdateCanvases();
    EXPECT_EQ(wedge.Depth(), 2);

    // A second overlay with a higher sorting order draws after the first.
    auto& top = Canvas(Engine::UI::RenderMode::ScreenSpaceOverlay, "Top");
    top.GetComponent<Engine::UI::Canvas>()->SetSortingOrder(5);
    Ui(top, "Popup").AddComponent<Image>().SetColor({0, 1, 0, 1});
    canvas->GetComponent<Engine::UI::Canvas>()->SetSortingOrder(1);
    UpdateCanvases();
    const auto roots = Engine::UI::UiRuntime::Current().SortedRootCanvases();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(&roots[1]->GetGameObject(), &top);
    const auto& list = Engine::UI::UiRuntime::Current().FrameDrawList();
    // The popup is the last graphic of the last canvas, so the final vertex of the frame must
    // carry its green.
    EXPECT_NEAR(list.Vertices.back().Tint.g, 1.0f, Near);
    EXPECT_NEAR(list.Vertices.back().Tint.r, 0.0f, Near);
}

TEST_F(UiGraphicTest, PixelPerfectCanvasSnapsRectanglesToPixels) {
    canvas->GetComponent<Engine::UI::Canvas>()->SetPixelPerfect(true);
    Image& image = MakeImage("Snapped", {10.4f, 10.4f}, {0.3f, 0.3f});
    const Engine::Rect r = image.GetPixelAdjustedRect();
    // Corners at 960 + 0.3 -/+ 5.2 land on 955 and 966.
    EXPECT_NEAR(r.XMin(), 955 - 960.3f, Near);
    EXPECT_NEAR(r.XMax(), 966 - 960.3f, Near);
}

} // namespace
