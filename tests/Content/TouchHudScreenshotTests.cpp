// Renders the Gameplay HUD in the touch input mode under a private Xvfb, on a 1280 x 720
// screen and on a 2400 x 1080 one with a notch, and checks that the touch controls sit in
// the safe area, the movement icons are drawn and the reticle's rings take their colours.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"
#include "Support/ScreenRig.h"

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlInputBackend.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/DI/Container.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Runtime/UI/Mobile/MobileJoystick.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Runtime/UI/Mobile/MobileReticleGraphic.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

struct Layout {
    const char* Name;
    int Width;
    int Height;
    // Pixels from the bottom-left corner.
    Engine::Rect Safe;
};

// A phone on its side: a camera notch on the left and the home bar along the bottom.
const Layout Layouts[] = {
    {"1280x720", 1280, 720, Engine::Rect(0, 0, 1280, 720)},
    {"2400x1080-notch", 2400, 1080, Engine::Rect(132, 48, 2400 - 132 - 40, 1080 - 48)},
};

class TouchHudScreenshots : public ::testing::TestWithParam<Layout> {
protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, 2400, 1080);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        const Layout& layout = GetParam();
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = dataFolder_.string();
        options.Headless = false;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(layout.Width, layout.Height, options, error);
        ASSERT_TRUE(rig_) << error;
        rig_->Host().Provide(std::make_shared<Engine::DesktopInputMode>(Engine::DesktopInputMode::Mobile));
        Content::RegisterGameContent(rig_->Host());
        Engine::Host::RunLoadHooks();
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        TestSupport::EnterGameplay(*scene_);
        Step(3);
        ASSERT_EQ(Engine::Screen::Width(), layout.Width);
        Engine::Screen::SetSafeArea(layout.Safe);
        Step(3);
    }
    void TearDown() override {
        rig_.reset();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    void Shoot(const std::string& name) {
        const Layout& layout = GetParam();
        rig_->Renderer().Render();
        pixels_ = rig_->Renderer().ReadPixels(layout.Width, layout.Height);
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-touch-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + "-" + layout.Name + ".png")).string();
        Engine::PngFile::Write(path, layout.Width, layout.Height, pixels_);
        std::cout << "[ PNG      ] " << path << "\n";
    }
    // A pixel by screen coordinates (bottom-left origin), 0..255.
    glm::ivec3 Pixel(int x, int y) const {
        const Layout& layout = GetParam();
        x = std::clamp(x, 0, layout.Width - 1);
        y = std::clamp(y, 0, layout.Height - 1);
        const std::size_t i =
            (static_cast<std::size_t>(layout.Height - 1 - y) * static_cast<std::size_t>(layout.Width) + static_cast<std::size_t>(x)) * 4u;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The pixel nearest the colour within the square around a screen point, and how far it is.
    int ClosestDistance(glm::vec2 around, int reach, glm::ivec3 colour) const {
        int best = 1 << 20;
        for (int y = -reach; y <= reach; ++y) {
            for (int x = -reach; x <= reach; ++x) {
                const glm::ivec3 d = glm::abs(Pixel(static_cast<int>(around.x) + x, static_cast<int>(around.y) + y) - colour);
                best = std::min(best, std::max({d.x, d.y, d.z}));
            }
        }
        return best;
    }
    static Engine::Rect ScreenRect(const Engine::GameObject& go) {
        const auto corners = go.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        return Engine::Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    }
    Engine::GameObject& Named(const std::string& name) {
        Engine::GameObject* found = scene_->Find(name, true);
        if (found == nullptr) throw std::runtime_error("no object named " + name);
        return *found;
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-touch-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Scene* scene_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

TEST_P(TouchHudScreenshots, TheControlsSitInTheSafeAreaAndTheReticleTakesItsColours) {
    const Layout& layout = GetParam();
    auto* prompt = scene_->FindFirst<Runtime::UI::Mobile::MobileInteractionPrompt>(true);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->reticle, nullptr);
    ASSERT_TRUE(prompt->reticle->ActiveInHierarchy());
    auto* ring = prompt->reticle->GetComponent<Runtime::UI::Mobile::MobileReticleGraphic>();
    ASSERT_NE(ring, nullptr);
    // The focus is set by hand here, not by whatever the player happens to face.
    prompt->SetEnabled(false);

    for (const char* name : {"Joystick", "Movement Area", "Look Area", "Jump Button", "Run Button"}) {
        SCOPED_TRACE(name);
        const Engine::Rect r = ScreenRect(Named(name));
        EXPECT_GE(r.XMin(), layout.Safe.XMin() - 0.5f);
        EXPECT_GE(r.YMin(), layout.Safe.YMin() - 0.5f);
        EXPECT_LE(r.XMax(), layout.Safe.XMax() + 0.5f);
        EXPECT_LE(r.YMax(), layout.Safe.YMax() + 0.5f);
    }
    // The reticle marks the aim: the screen's centre.
    const Engine::Rect aim = ScreenRect(*prompt->reticle);
    const glm::vec2 centre{aim.X + aim.Width / 2, aim.Y + aim.Height / 2};
    EXPECT_NEAR(centre.x, layout.Width / 2.0f, 1.0f);
    EXPECT_NEAR(centre.y, layout.Height / 2.0f, 1.0f);

    struct Focus {
        bool focused;
        glm::ivec3 colour;
        glm::ivec3 other;
    };
    for (const Focus& f : {Focus{true, {255, 216, 76}, {243, 194, 70}}, Focus{false, {243, 194, 70}, {255, 216, 76}}}) {
        SCOPED_TRACE(f.focused ? "focused" : "not focused");
        ring->SetFocused(f.focused);
        Step(2);
        Shoot(f.focused ? "touch-hud-focused" : "touch-hud");
        // The centre dot is drawn fully in the ring colour (the dimmer one is a little
        // transparent, so it comes out a little darker).
        const int near = ClosestDistance(centre, 2, f.colour);
        EXPECT_LE(near, f.focused ? 6 : 36);
        if (!f.focused) {
            EXPECT_GT(ClosestDistance(centre, 2, f.other), 6) << "not the focused gold";
        }
    }

    // Both icons are drawn in their buttons: light pixels in the middle of each.
    for (const char* name : {"Jump Button", "Run Button"}) {
        SCOPED_TRACE(name);
        const Engine::Rect r = ScreenRect(Named(name));
        int light = 0, all = 0;
        for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y) {
            for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x) {
                const glm::ivec3 c = Pixel(x, y);
                light += (c.x > 200 && c.y > 190 && c.z > 160) ? 1 : 0;
                ++all;
            }
        }
        EXPECT_GT(static_cast<float>(light) / static_cast<float>(std::max(all, 1)), 0.04f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchHudScreenshots, ::testing::ValuesIn(Layouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return info.index == 0 ? std::string("Phone720") : std::string("Notch1080");
                         });

// The desktop build started as "garden --input-mode mobile" starts it: the SDL window
// and input in the touch mode and the game's content. Mouse events pushed into SDL
// become touches, press Continue on the menu and then drive the stick.
class TouchDesktopRun : public ::testing::Test {
protected:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, Width, Height);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = dataFolder_.string();
        options.Headless = false;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, options, error);
        ASSERT_TRUE(rig_) << error;
        Engine::Host& host = rig_->Host();
        host.Provide(std::make_shared<Engine::DesktopInputMode>(Engine::DesktopInputMode::Mobile));
        auto input = Engine::SdlInputBackend::Install(host, Engine::DesktopInputMode::Mobile, rig_->Window().Native());
        rig_->Window().AddEventHook([input](const SDL_Event& event) { input->HandleEvent(event); });
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        host.Scenes().LoadScene("Gameplay");
        scene_ = host.Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        Step(3);
    }
    void TearDown() override {
        rig_.reset();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    // SDL's window coordinates run down from the top.
    void Push(Uint32 type, glm::vec2 screen, glm::vec2 previous = {0, 0}) {
        SDL_Event event{};
        event.type = type;
        const int x = static_cast<int>(screen.x);
        const int y = Height - static_cast<int>(screen.y);
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(rig_->Window().Native());
            event.motion.x = x;
            event.motion.y = y;
            event.motion.xrel = x - static_cast<int>(previous.x);
            event.motion.yrel = (Height - static_cast<int>(previous.y)) - y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = SDL_GetWindowID(rig_->Window().Native());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    static glm::vec2 CentreOf(const Engine::GameObject& go) {
        const auto corners = go.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-touch-run-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Scene* scene_ = nullptr;
};

TEST_F(TouchDesktopRun, PushedMouseEventsPressContinueAndMoveTheStick) {
    auto* menu = scene_->FindFirst<Runtime::UI::Windows::GardenMainMenu>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->ContinueButton, nullptr);
    const glm::vec2 cont = CentreOf(menu->ContinueButton->GetGameObject());
    Push(SDL_MOUSEMOTION, cont, cont);
    Push(SDL_MOUSEBUTTONDOWN, cont);
    Step(1);
    Push(SDL_MOUSEBUTTONUP, cont);
    Step(3);
    ASSERT_FALSE(menu->GetGameObject().ActiveInHierarchy() && menu->ContinueButton->GetGameObject().ActiveInHierarchy())
        << "the menu closed";

    auto* stick = scene_->FindFirst<Runtime::UI::Mobile::MobileJoystick>(true);
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->GetGameObject().ActiveInHierarchy());
    const glm::vec2 rest = CentreOf(stick->GetGameObject());
    const glm::vec2 knobRest = CentreOf(stick->handle->GetGameObject());
    const glm::vec2 press = rest + glm::vec2(30, 20);
    Push(SDL_MOUSEMOTION, press, press);
    Push(SDL_MOUSEBUTTONDOWN, press);
    Step(1);
    const glm::vec2 pushed = press + glm::vec2(0, 150);
    Push(SDL_MOUSEMOTION, pushed, press);
    Step(2);

    auto& input = scene_->Container()->Resolve<Infrastructure::Services::Inputs::IInput>();
    const glm::vec2 move = input.Move();
    EXPECT_NEAR(move.x, 0.0f, 1e-3f);
    EXPECT_NEAR(move.y, 1.0f, 1e-3f);
    EXPECT_GT(CentreOf(stick->handle->GetGameObject()).y, knobRest.y + 20) << "the knob rose";
    rig_->Renderer().Render();
    const auto pixels = rig_->Renderer().ReadPixels(Width, Height);
    rig_->Window().SwapBuffers();
    const auto folder = std::filesystem::temp_directory_path() / ("garden-touch-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "touch-desktop-run.png").string();
    Engine::PngFile::Write(path, Width, Height, pixels);
    std::cout << "[ PNG      ] " << path << "\n";

    Push(SDL_MOUSEBUTTONUP, pushed);
    Step(2);
    EXPECT_EQ(input.Move(), glm::vec2(0.0f));
    EXPECT_EQ(CentreOf(stick->GetGameObject()), rest) << "the stick rests again";
}

} // namespace
