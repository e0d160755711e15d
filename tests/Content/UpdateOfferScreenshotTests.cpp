// Renders the update offer over the main menu under a private Xvfb, at 1280 x 720 and at
// 2400 x 1080 with a notch, in Russian, English and Chinese, in both its forms (the download and
// the install), and checks what the player reads: every text drawn in full, the two buttons
// apart and inside the panel, nothing in the notch. Also that the scene registers the window
// with the windows controller and, without a store, never opens it.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/GardenUpdatePresenter.h"
#include "Runtime/UI/Windows/GardenUpdateWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/UiScreenshotChecks.h"
#include "Support/WindowScreenTest.h"

namespace {

using Runtime::UI::Windows::GardenMainMenu;
using Runtime::UI::Windows::GardenUpdatePresenter;
using Runtime::UI::Windows::GardenUpdateWindow;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

enum class Form { Download, Install };

template <int W, int H, int NotchLeft>
class UpdateOfferScreens : public TestSupport::WindowScreenTest<W, H, NotchLeft, std::tuple<const char*, Form>> {
protected:
    using Base = TestSupport::WindowScreenTest<W, H, NotchLeft, std::tuple<const char*, Form>>;

    UpdateOfferScreens() { this->EntersPlay = false; }

    void Check() {
        const Form form = std::get<1>(this->GetParam());
        Engine::CaptureLogScope log;
        auto* controller = this->scene_->template FindFirst<Runtime::UI::Windows::WindowsController>(true);
        auto* window = this->scene_->template FindFirst<GardenUpdateWindow>(true);
        ASSERT_NE(window, nullptr);
        // The window as the presenter shows it; the store's side is the presenter tests' part.
        auto* presenter = this->scene_->template FindFirst<GardenUpdatePresenter>(true);
        ASSERT_NE(presenter, nullptr);
        window->Configure(form == Form::Install, [] {}, [presenter] { presenter->Dismiss(); });
        controller->Open(window);
        this->Step(3);
        ASSERT_EQ(controller->CurrentWindow(), window);

        const Screenshot shot = this->ShootAs(form == Form::Install ? "update-install" : "update-download");
        EXPECT_EQ(window->Title->Text(), form == Form::Install ? "ОБНОВЛЕНИЕ ГОТОВО" : "ДОСТУПНО ОБНОВЛЕНИЕ");
        for (const auto* label : {window->Title, window->Message}) this->ExpectTextDrawn(shot, label);
        // On the theme's buttons, as every window's buttons are checked.
        for (const auto* label : {window->AcceptLabel,
                                  window->LaterButton->GetGameObject().template GetComponentInChildren<Engine::UI::TextLabel>()})
            this->ExpectTextDrawn(shot, label, 2.5f);
        Engine::GameObject& panel = window->GetTransform().Find("Content")->GetGameObject();
        const PixelBox frame = Base::Box(*panel.template GetComponent<Engine::UI::RectTransform>());
        this->ExpectInsideTheSafeArea(*panel.template GetComponent<Engine::UI::RectTransform>());
        const PixelBox later = Base::Box(*window->LaterButton);
        const PixelBox accept = Base::Box(*window->AcceptButton);
        EXPECT_LE(later.Right(), accept.Left) << "later on the left, apart from accept";
        for (const PixelBox& button : {later, accept}) {
            EXPECT_GE(button.Left, frame.Left);
            EXPECT_LE(button.Right(), frame.Right());
            EXPECT_LE(button.Bottom(), frame.Bottom());
            EXPECT_GE(button.Top, Base::Box(*window->Message).Bottom() - 2) << "below the message";
        }
        this->ExpectNothingInTheNotch(window->GetGameObject(), shot);
        EXPECT_FALSE(log.Contains("has no glyph"));
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, ""));

        // "Позже" takes the player back to the menu.
        window->LaterButton->OnClick().Raise();
        EXPECT_FALSE(window->IsOpen());
        EXPECT_EQ(controller->CurrentWindow(), this->scene_->template FindFirst<GardenMainMenu>(true));
    }
};

using UpdateOfferScreens720 = UpdateOfferScreens<1280, 720, 0>;
using UpdateOfferScreensNotched = UpdateOfferScreens<2400, 1080, 110>;

TEST_P(UpdateOfferScreens720, ReadsInsideTheScreen) { Check(); }
TEST_P(UpdateOfferScreensNotched, ReadsInsideTheSafeArea) { Check(); }

const auto Cases = ::testing::Combine(::testing::Values("ru", "en", "zh"), ::testing::Values(Form::Download, Form::Install));
const auto Named = [](const auto& shown) {
    return std::string(std::get<0>(shown.param)) + (std::get<1>(shown.param) == Form::Install ? "_install" : "_download");
};
INSTANTIATE_TEST_SUITE_P(Languages, UpdateOfferScreens720, Cases, Named);
INSTANTIATE_TEST_SUITE_P(Languages, UpdateOfferScreensNotched, Cases, Named);

// The real scene: the window is one of the controller's, so opening another closes it; the
// desktop binds no store, so the menu never offers anything.
using UpdateOfferScene = TestSupport::GameplayScreenTest<1280, 720>;

TEST_F(UpdateOfferScene, TheWindowIsRegisteredAndTheDesktopChecksNothing) {
    auto* controller = scene_->FindFirst<Runtime::UI::Windows::WindowsController>(true);
    auto* window = scene_->FindFirst<GardenUpdateWindow>(true);
    auto* presenter = scene_->FindFirst<GardenUpdatePresenter>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(presenter, nullptr);
    bool registered = false;
    for (const auto& held : controller->windows) registered = registered || held.GetLive() == window;
    EXPECT_TRUE(registered);
    EXPECT_EQ(presenter->Window, window);
    EXPECT_NE(presenter->SaveController, nullptr) << "the save coordinator saves before an install";
    controller->Open(window);
    controller->Open<GardenMainMenu>();
    EXPECT_FALSE(window->IsOpen()) << "opening the menu closed the offer";

    Step(120);
    EXPECT_FALSE(presenter->Backend().Supported());
    EXPECT_FALSE(presenter->Busy());
    EXPECT_FALSE(window->IsOpen());
}

} // namespace
