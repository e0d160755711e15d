// Draws a sample panel through the desktop renderer's 2D layer under a private Xvfb and
// checks the picture: sliced frame, three scripts of text, pressed tint, fill, clipping.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include "Support/TestPictures.h"

#include "Support/ScreenRig.h"

#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"

// Mesa and SDL keep a few driver allocations until exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain C name at run time, so extern "C" and the
    // exact spelling matter. Each newline-separated "leak:" entry hides leaks whose stack matches
    // the pattern. Without the sanitizer nothing calls it.
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libGLX_mesa\nleak:libGLX\nleak:libX11\n"
           "leak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL_mesa\n";
}

namespace {

using Engine::GameObject;
using namespace Engine::UI;

constexpr int Width = 800;
constexpr int Height = 600;

// The checks tell colours apart by their distance, so neighbours in the picture must differ by
// clearly more than the 0.06 tolerance. Backdrop and Navy, for example, are about 0.19 apart.
const Color Backdrop{0.10f, 0.12f, 0.15f, 1};
const Color Frame{0.85f, 0.70f, 0.30f, 1};
const Color Navy{0.12f, 0.20f, 0.32f, 1};
const Color ButtonBlue{0.20f, 0.60f, 0.90f, 1};
// This is a multiplier rather than a final colour: over ButtonBlue it gives (0.10, 0.30, 0.45).
const Color Pressed{0.5f, 0.5f, 0.5f, 1};
const Color Track{0.05f, 0.05f, 0.05f, 1};
const Color Fill{0.30f, 0.85f, 0.40f, 1};
const Color RowA{0.90f, 0.40f, 0.30f, 1};
const Color RowB{0.95f, 0.85f, 0.30f, 1};

// The screenshot, addressed in screen pixels (origin bottom-left).
struct Picture {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Pixels;
    // The stored rows run from the top down, four bytes to a pixel, so y is flipped: with H 600, y
    // 0 reads row 599. Coordinates outside the picture read the nearest edge pixel, which lets a
    // glyph box overhang it. W and H must be set first, since at 0 the clamp limits would be
    // reversed.
    glm::vec3 At(int x, int y) const {
        x = std::clamp(x, 0, W - 1);
        const int row = std::clamp(H - 1 - y, 0, H - 1);
        const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
    }
};

// Alpha is ignored. Channels run from 0 to 1, so a distance of 0.06 is about 15 steps of 255 when
// a single channel is off.
float Distance(const glm::vec3& a, const Color& b) { return glm::length(a - glm::vec3(b.r, b.g, b.b)); }

// A 32 x 32 frame sliced 8 pixels in: 6 pixels of gold, then navy (so the stretched
// middle never samples gold).
std::shared_ptr<Sprite> FrameSprite() {
    auto texture = Texture::Create(32, 32, "FrameTexture");
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Gold takes indices 0 to 5 and 26 to 31, which leaves two navy pixels before the
            // slice lines at 8 and 24. Changing the 6 or the 8 alone can use up that gap.
            const bool border = x < 6 || y < 6 || x >= 26 || y >= 26;
            texture->SetPixel(x, y, (border ? Frame : Navy).ToColor32());
        }
    }
    return Sprite::Create("garden_frame", texture, {}, {8, 8, 8, 8});
}

// With anchors and pivot at the bottom-left, the anchored position is the plain offset between the
// two bottom-left corners and the size delta is the size itself. Offsets add up through parents: a
// button at (30, 290) in the panel at (50, 40) starts at (80, 330) on screen.
GameObject& Place(GameObject& parent, const std::string& name, glm::vec2 bottomLeft, glm::vec2 size) {
    GameObject& go = UiFactory::CreateUiObject(name, parent);
    auto& rect = *go.GetComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(bottomLeft);
    return go;
}

Image& Box(GameObject& parent, const std::string& name, glm::vec2 bottomLeft, glm::vec2 size, const Color& color) {
    auto& image = Place(parent, name, bottomLeft, size).AddComponent<Image>();
    image.SetColor(color);
    return image;
}

class UiPanelScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One display serves the whole suite. A failed start is not reported here; the reason
        // stays in displayError_ for SetUp to show. The display is made current before a test
        // opens a window on it.
        display_ = Engine::XvfbDisplay::Start(displayError_, 1024, 768);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        // A machine without a working Xvfb skips the test, while a running display that cannot
        // open a window is a real failure.
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, Engine::HostOptions{}, error);
        ASSERT_TRUE(rig_) << "Xvfb runs on " << display_->Name() << " but no window opens: " << error;
        // These four pointers are borrowed from rig_ and stop being valid when TearDown resets it.
        window_ = &rig_->Window();
        host_ = &rig_->Host();
        overlay_ = &rig_->Overlay();
        renderer_ = &rig_->Renderer();
    }

    void TearDown() override {
        // This closes the window while its display still runs, as the display goes only when the
        // suite ends. After a skipped SetUp rig_ is null and the reset does nothing.
        rig_.reset();
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::SdlWindow* window_ = nullptr;
    Engine::Host* host_ = nullptr;
    Engine::Overlay2D* overlay_ = nullptr;
    Engine::GlRenderer* renderer_ = nullptr;
};

TEST_F(UiPanelScreenshot, SamplePanelDrawsFrameTextTintFillAndClippedList) {
    // The scene callback fills in both pointers, so they can be used only once the scene has
    // loaded.
    TextLabel* greeting = nullptr;
    Button* pressedButton = nullptr;
    host_->Scenes().Register("Panel", [&](Engine::Scene& scene) {
        auto& cameraObject = scene.CreateGameObject("Main Camera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor({Backdrop.r, Backdrop.g, Backdrop.b, 1});
        UiFactory::CreateEventSystem(scene);
        auto& canvas = UiFactory::CreateCanvas(scene, "Canvas");

        // Panel from x 50..750, y 40..560, its frame 6 pixels wide whatever its size.
        auto& panel = Place(canvas, "Panel", {50, 40}, {700, 520});
        auto& background = panel.AddComponent<Image>();
        background.SetSprite(FrameSprite());
        background.SetType(Image::Type::Sliced);

        auto& label = Place(panel, "Greeting", {30, 380}, {640, 120}).AddComponent<TextLabel>();
        label.SetText("Привет, садовник!\nHello, gardener!\n你好，园丁！");
        label.SetFontSize(30);
        label.SetColor(Color::White());
        label.SetEnableWordWrapping(false);
        greeting = &label;

        for (int i = 0; i < 2; ++i) {
            // On screen the buttons cover x 80..230 and 250..400, both at y 330..390. The colour
            // checks sample 5 pixels in from the left edges, clear of the centred captions.
            auto& image = Box(panel, i == 0 ? "PressedButton" : "IdleButton", {30.0f + 170.0f * i, 290}, {150, 60},
                              ButtonBlue);
            auto& button = image.GetGameObject().AddComponent<Button>();
            button.SetTargetGraphic(&image);
            ColorBlock colors;
            colors.PressedColor = Pressed;
            // Without a fade the tint applies at once; otherwise the picture, taken after a single
            // step of the press, could catch a colour in between.
            colors.FadeDuration = 0;
            button.SetColors(colors);
            if (i == 0) pressedButton = &button;
            auto& caption = Place(image.GetGameObject(), "Label", {0, 0}, {150, 60}).AddComponent<TextLabel>();
            caption.SetText(i == 0 ? "<b>КУПИТЬ</b>" : "Buy");
            caption.SetFontSize(22);
            caption.SetAlignment(TextAlignment::Center);
            // The caption covers the whole button, so it is left out of pointer hits and the press
            // lands on the button's own image.
            caption.SetRaycastTarget(false);
        }

        Box(panel, "Track", {30, 230}, {300, 24}, Track);
        // Added after Track at the same place, this bar draws over it. Filled to 0.6 it covers 180
        // of 300 pixels, x 80..260 on screen, and the track shows from there to 380.
        auto& fill = Box(panel, "Fill", {30, 230}, {300, 24}, Fill);
        fill.SetSprite(Sprite::Create("white", Texture::White()));
        fill.SetType(Image::Type::Filled);
        fill.SetFillAmount(0.6f);

        // A 300 x 150 viewport (x 430..730, y 100..250 on screen) over five 60-high rows,
        // scrolled 30 units down so the first row is half hidden.
        auto& viewport = Place(panel, "Viewport", {380, 60}, {300, 150});
        viewport.AddComponent<RectMask2D>();
        // The content's bottom is at -120 and its top at 180, which is 30 above the viewport's top
        // edge. On screen the first row spans y 220..280 but shows only up to 250, and the fourth,
        // at y 40..100, is hidden entirely.
        auto& content = Place(viewport, "Content", {0, 150 - 300 + 30}, {300, 300});
        for (int i = 0; i < 5; ++i) {
            auto& row = Box(content, "Row " + std::to_string(i), {0, 240.0f - 60.0f * i}, {300, 60}, i % 2 ? RowB : RowA);
            auto& text = Place(row.GetGameObject(), "Text", {10, 0}, {280, 60}).AddComponent<TextLabel>();
            text.SetText("Строка " + std::to_string(i + 1));
            text.SetFontSize(24);
            text.SetColor({0.1f, 0.1f, 0.1f, 1});
            text.SetAlignment(TextAlignment::Left);
        }
    });
    host_->Scenes().LoadScene("Panel");
    window_->PumpEvents();
    host_->Step(1.0f / 60.0f);
    // The sample points below are fixed screen pixels, so a different screen width would make them
    // meaningless.
    ASSERT_EQ(Engine::Screen::Width(), Width);
    // Hold a finger on the first button: it shows its pressed tint.
    EventSystem::Current()->SetInputSource(nullptr);
    EventSystem::Current()->InjectPointer({0, {130, 360}, true, false});
    host_->Step(1.0f / 60.0f);
    ASSERT_TRUE(pressedButton->IsPointerDown());
    renderer_->Render();
    // The pixels are read before the swap, because OpenGL leaves the back buffer undefined after
    // it.
    const auto pixels = renderer_->ReadPixels(Width, Height);
    window_->SwapBuffers();

    // The process id keeps runs at the same time from overwriting each other's picture.
    const auto folder = std::filesystem::temp_directory_path() / ("garden-ui-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sample-panel.png").string();
    Engine::PngFile::Write(path, Width, Height, pixels);
    std::cout << "[ PNG      ] " << path << "\n";
    TestSupport::TestPictures::Written(path);
    Picture picture;
    // The checks use the file as read back, so they judge the same picture a person would open.
    // Reading also sets W and H, which Picture needs.
    picture.Pixels = Engine::PngFile::Read(path, picture.W, picture.H);
    ASSERT_EQ(picture.W, Width);

    constexpr float Tolerance = 0.06f;
    // Sliced frame: 6 pixels of gold at every edge, navy inside, backdrop outside.
    EXPECT_LT(Distance(picture.At(30, 300), Backdrop), Tolerance);
    EXPECT_LT(Distance(picture.At(52, 300), Frame), Tolerance);
    EXPECT_LT(Distance(picture.At(400, 557), Frame), Tolerance);
    EXPECT_LT(Distance(picture.At(747, 300), Frame), Tolerance);
    // Without slicing, 6 of 32 texture columns stretched over 700 pixels would make about 131
    // pixels of gold.
    EXPECT_LT(Distance(picture.At(62, 300), Navy), Tolerance) << "a stretched frame would be 130 pixels wide here";
    EXPECT_LT(Distance(picture.At(400, 60), Navy), Tolerance);
    // Buttons: the pressed one at half its colour, the idle one untinted.
    EXPECT_LT(Distance(picture.At(85, 340), ButtonBlue * Pressed), Tolerance);
    EXPECT_LT(Distance(picture.At(255, 340), ButtonBlue), Tolerance);
    // Fill: 60% of the 300-pixel bar from x 80.
    EXPECT_LT(Distance(picture.At(80 + 100, 282), Fill), Tolerance);
    EXPECT_LT(Distance(picture.At(80 + 250, 282), Track), Tolerance);
    // List: rows inside the viewport, panel above it where the first row is clipped.
    EXPECT_LT(Distance(picture.At(720, 245), RowA), Tolerance);
    EXPECT_LT(Distance(picture.At(720, 200), RowB), Tolerance);
    EXPECT_LT(Distance(picture.At(720, 262), Navy), Tolerance) << "row 1 reaches here but is clipped";
    // The fourth row would show here if the viewport did not clip at its bottom edge, y 100.
    EXPECT_LT(Distance(picture.At(720, 90), Navy), Tolerance);

    // Text: every glyph of the greeting left ink inside its quad, and the Chinese
    // characters differ from each other (missing glyphs would all be the same box).
    const auto& vertices = greeting->Mesh().Vertices;
    // A glyph has four vertices, and spaces add none, which is why "Привет, садовник!" counts 16.
    const std::size_t glyphs = vertices.size() / 4;
    ASSERT_EQ(glyphs, 16u + 15u + 6u) << "the visible characters of the three lines";
    const Engine::Transform& t = greeting->GetTransform();
    std::vector<std::vector<bool>> inkPatterns;
    for (std::size_t g = 0; g < glyphs; ++g) {
        // Vertices 0 and 2 are opposite corners, bottom-left and top-right. On this canvas world
        // units are screen pixels, so the results index the picture directly.
        const glm::vec3 a = t.TransformPoint(vertices[g * 4].Position);
        const glm::vec3 b = t.TransformPoint(vertices[g * 4 + 2].Position);
        const int x0 = static_cast<int>(std::floor(a.x)), x1 = static_cast<int>(std::ceil(b.x));
        const int y0 = static_cast<int>(std::floor(a.y)), y1 = static_cast<int>(std::ceil(b.y));
        int ink = 0, total = 0;
        std::vector<bool> pattern;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // White on navy is about 1.37 away, so a pixel counts as ink once a little over a
                // third of it is covered.
                const bool lit = Distance(picture.At(x, y), Navy) > 0.5f;
                ink += lit ? 1 : 0;
                ++total;
            }
        }
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                // Sampling at the centres of an 8 x 8 grid gives 64 flags whatever the glyph's
                // size, so patterns can be compared. A box 32 pixels wide is read at offsets 2, 6
                // and so on up to 30.
                const int x = x0 + (x1 - x0) * (2 * gx + 1) / 16;
                const int y = y0 + (y1 - y0) * (2 * gy + 1) / 16;
                pattern.push_back(Distance(picture.At(x, y), Navy) > 0.5f);
            }
        }
        inkPatterns.push_back(pattern);
        // An empty box must stop the test here, before the divisions by total.
        ASSERT_GT(total, 0);
        EXPECT_GT(static_cast<float>(ink) / static_cast<float>(total), 0.05f) << "glyph " << g << " is blank";
        EXPECT_LT(static_cast<float>(ink) / static_cast<float>(total), 0.9f) << "glyph " << g << " is a solid block";
    }
    // The last six glyphs are the Chinese line; offsets 4 and 1 from the end are its comma and
    // exclamation mark and are left out.
    const std::vector<std::size_t> ideographs = {glyphs - 6, glyphs - 5, glyphs - 3, glyphs - 2}; // 你 好 园 丁
    std::set<std::vector<bool>> distinct;
    // The set drops equal patterns, so two identical glyphs make it smaller than the list.
    for (std::size_t g : ideographs) distinct.insert(inkPatterns[g]);
    EXPECT_EQ(distinct.size(), ideographs.size()) << "the Chinese glyphs look alike: boxes?";
}

} // namespace
