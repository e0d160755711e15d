// The Gameplay HUD in the touch input mode under a private Xvfb: on a 1280 x 720 screen and
// on a 2400 x 1080 one with a notch, the touch controls sit in the safe area, the movement
// icons are drawn and the reticle's rings take their colours; and, started the way
// "garden --input-mode mobile" starts, mouse events pushed into SDL press Continue and
// move the stick.
#include <algorithm>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Engine/Backends/SDL/SdlInputBackend.h"
#include "Engine/DI/Container.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Runtime/UI/Mobile/MobileJoystick.h"
#include "Runtime/UI/Mobile/MobileReticleGraphic.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Support/GameplayScreen.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

using Engine::GameObject;

Engine::Rect ScreenRect(const GameObject& go) {
    const auto corners = go.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
    return Engine::Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

glm::vec2 CentreOf(const GameObject& go) {
    const Engine::Rect r = ScreenRect(go);
    return {r.X + r.Width / 2, r.Y + r.Height / 2};
}

template <int W, int H>
class TouchHud : public TestSupport::GameplayScreenTest<W, H> {
protected:
    using Base = TestSupport::GameplayScreenTest<W, H>;
    using Picture = typename Base::Picture;

    void PrepareHost(Engine::Host& host) override {
        host.Provide(std::make_shared<Engine::DesktopInputMode>(Engine::DesktopInputMode::Mobile));
    }
    void TearDown() override {
        Base::TearDown();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
    }

    // A pixel by screen coordinates (bottom-left origin), 0..255.
    static glm::ivec3 Pixel(const Picture& picture, int x, int y) {
        return glm::ivec3(glm::round(picture.At(x, H - 1 - y) * 255.0f));
    }
    // How near the pixel nearest the colour, in the square around a screen point, comes to it.
    static int ClosestDistance(const Picture& picture, glm::vec2 around, int reach, glm::ivec3 colour) {
        int best = 1 << 20;
        for (int y = -reach; y <= reach; ++y) {
            for (int x = -reach; x <= reach; ++x) {
                const glm::ivec3 d =
                    glm::abs(Pixel(picture, static_cast<int>(around.x) + x, static_cast<int>(around.y) + y) - colour);
                best = std::min(best, std::max({d.x, d.y, d.z}));
            }
        }
        return best;
    }
    GameObject& Named(const std::string& name) {
        GameObject* found = this->scene_->Find(name, true);
        if (found == nullptr) throw std::runtime_error("no object named " + name);
        return *found;
    }

    void ExpectTouchHud(const Engine::Rect& safe, const std::string& name) {
        this->Step(3);
        ASSERT_EQ(Engine::Screen::Width(), W);
        Engine::Screen::SetSafeArea(safe);
        this->Step(3);
        auto* prompt = this->scene_->template FindFirst<Runtime::UI::Mobile::MobileInteractionPrompt>(true);
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(prompt->reticle, nullptr);
        ASSERT_TRUE(prompt->reticle->ActiveInHierarchy());
        auto* ring = prompt->reticle->template GetComponent<Runtime::UI::Mobile::MobileReticleGraphic>();
        ASSERT_NE(ring, nullptr);
        // The focus is set by hand here, not by whatever the player happens to face.
        prompt->SetEnabled(false);

        for (const char* control : {"Joystick", "Movement Area", "Look Area", "Jump Button", "Run Button"}) {
            SCOPED_TRACE(control);
            const Engine::Rect r = ScreenRect(Named(control));
            EXPECT_GE(r.XMin(), safe.XMin() - 0.5f);
            EXPECT_GE(r.YMin(), safe.YMin() - 0.5f);
            EXPECT_LE(r.XMax(), safe.XMax() + 0.5f);
            EXPECT_LE(r.YMax(), safe.YMax() + 0.5f);
        }
        // The reticle marks the aim: the screen's centre, whatever the safe area.
        const glm::vec2 centre = CentreOf(*prompt->reticle);
        EXPECT_NEAR(centre.x, W / 2.0f, 1.0f);
        EXPECT_NEAR(centre.y, H / 2.0f, 1.0f);

        struct Focus {
            bool focused;
            glm::ivec3 colour;
            glm::ivec3 other;
        };
        for (const Focus& f : {Focus{true, {255, 216, 76}, {243, 194, 70}}, Focus{false, {243, 194, 70}, {255, 216, 76}}}) {
            SCOPED_TRACE(f.focused ? "focused" : "not focused");
            ring->SetFocused(f.focused);
            // With a focus the button names the action.
            prompt->actionButton->GetGameObject().SetActive(f.focused);
            prompt->actionLabel->SetText("Открыть дверь");
            this->Step(2);
            const Picture picture = this->Shoot((f.focused ? "focused-" : "idle-") + name);
            // The centre dot is drawn in the ring colour (the idle one is a little
            // transparent, so it comes out a little darker over the garden).
            EXPECT_LE(ClosestDistance(picture, centre, 2, f.colour), f.focused ? 6 : 36);
            if (!f.focused) {
                EXPECT_GT(ClosestDistance(picture, centre, 2, f.other), 6) << "not the focused gold";
            }
            if (!f.focused) continue;
            EXPECT_FALSE(prompt->actionLabel->IsTextTruncated()) << prompt->actionLabel->DisplayedText();
            // Both icons are drawn in their buttons: light pixels inside each.
            for (const char* button : {"Jump Button", "Run Button"}) {
                SCOPED_TRACE(button);
                const Engine::Rect r = ScreenRect(Named(button));
                int light = 0, all = 0;
                for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y) {
                    for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x) {
                        const glm::ivec3 c = Pixel(picture, x, y);
                        light += (c.x > 200 && c.y > 190 && c.z > 160) ? 1 : 0;
                        ++all;
                    }
                }
                EXPECT_GT(static_cast<float>(light) / static_cast<float>(std::max(all, 1)), 0.04f);
            }
        }
    }
};

class TouchHudPhone : public TouchHud<1280, 720> {};
class TouchHudNotch : public TouchHud<2400, 1080> {};

TEST_F(TouchHudPhone, TheControlsSitInTheSafeAreaAndTheReticleTakesItsColours) {
    ExpectTouchHud(Engine::Rect(0, 0, 1280, 720), "1280x720");
}

// A phone on its side: a camera notch on the left and the home bar along the bottom.
TEST_F(TouchHudNotch, TheControlsSitInTheSafeAreaAndTheReticleTakesItsColours) {
    ExpectTouchHud(Engine::Rect(132, 48, 2400 - 132 - 40, 1080 - 48), "2400x1080-notch");
}

// The desktop build as "garden --input-mode mobile" starts it: the SDL input in the touch
// mode, and the menu still open.
class TouchDesktopRun : public TestSupport::GameplayScreenTest<1280, 720> {
protected:
    TouchDesktopRun() { EntersPlay = false; }

    void PrepareHost(Engine::Host& host) override {
        host.Provide(std::make_shared<Engine::DesktopInputMode>(Engine::DesktopInputMode::Mobile));
        auto input = Engine::SdlInputBackend::Install(host, Engine::DesktopInputMode::Mobile, rig_->Window().Native());
        rig_->Window().AddEventHook([input](const SDL_Event& event) { input->HandleEvent(event); });
    }
    void TearDown() override {
        GameplayScreenTest::TearDown();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
    }

    // SDL's window coordinates run down from the top.
    void Push(Uint32 type, glm::vec2 screen, glm::vec2 previous = {0, 0}) {
        SDL_Event event{};
        event.type = type;
        const Uint32 window = SDL_GetWindowID(rig_->Window().Native());
        const int x = static_cast<int>(screen.x);
        const int y = Height - static_cast<int>(screen.y);
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.xrel = x - static_cast<int>(previous.x);
            event.motion.yrel = y - (Height - static_cast<int>(previous.y));
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
};

TEST_F(TouchDesktopRun, PushedMouseEventsPressContinueAndMoveTheStick) {
    Step(3);
    auto* menu = scene_->FindFirst<Runtime::UI::Windows::GardenMainMenu>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->ContinueButton, nullptr);
    ASSERT_TRUE(menu->ContinueButton->GetGameObject().ActiveInHierarchy());
    const glm::vec2 cont = CentreOf(menu->ContinueButton->GetGameObject());
    Push(SDL_MOUSEMOTION, cont, cont);
    Push(SDL_MOUSEBUTTONDOWN, cont);
    Step(1);
    Push(SDL_MOUSEBUTTONUP, cont);
    Step(3);

    auto* stick = scene_->FindFirst<Runtime::UI::Mobile::MobileJoystick>(true);
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->GetGameObject().ActiveInHierarchy()) << "the HUD is open";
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
    Shoot("stick-pushed");

    Push(SDL_MOUSEBUTTONUP, pushed);
    Step(2);
    EXPECT_EQ(input.Move(), glm::vec2(0.0f));
    EXPECT_EQ(CentreOf(stick->GetGameObject()), rest) << "the stick rests again";
}

} // namespace
