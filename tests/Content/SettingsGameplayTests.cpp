/*
 * Plays the settings window as the player would, with Escape, sliders and buttons, and checks the
 * effect on the audio listener, the render quality, the turning of the body and the language. One
 * test then shuts the host down and starts another to see that the choices were stored. The other
 * follows single Escape presses through the letter, the settings and the HUD, where one press may
 * close one thing and do no more. Both begin with Enter, which has to run again after a restart.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/ScriptedGameplay.h"

namespace {

using Runtime::Localization::GameLocalization;
using Runtime::UI::Windows::SettingsWindow;

// The settings window in the real Gameplay scene: what it changes reaches the mix, the
// look and the renderer, and stays after the game is closed and started again.
class SettingsGameplayTest : public TestSupport::ScriptedGameplayTest {
protected:
    // Finds the window and the service anew on each call, since a restart destroys the host that
    // the old pointers led to.
    void Enter() {
        Start(false);
        window = scene->FindFirst<SettingsWindow>(true);
        ASSERT_NE(window, nullptr);
        settings = &scene->Container()->Resolve<Infrastructure::Services::Settings::IGameSettingsService>();
    }
    // Escape is the same key both ways, so this expects the window closed beforehand and
    // CloseWithEscape expects it open.
    void OpenWithEscape() {
        Press(Engine::KeyCode::Escape);
        ASSERT_TRUE(window->IsOpen());
    }
    void CloseWithEscape() {
        Press(Engine::KeyCode::Escape);
        ASSERT_FALSE(window->IsOpen());
    }
    // Degrees the body turns for the same mouse motion.
    float TurnFor(float counts) {
        const glm::vec3 before = body->GetTransform().Forward();
        script->MoveMouseBy(Next(), {counts, 0});
        // The motion is scripted for a coming frame, so frames have to pass before the body is
        // read again.
        Frames(2);
        const glm::vec3 after = body->GetTransform().Forward();
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(before), glm::normalize(after)), -1.0f, 1.0f)));
    }

    SettingsWindow* window = nullptr;
    Infrastructure::Services::Settings::IGameSettingsService* settings = nullptr;
};

TEST_F(SettingsGameplayTest, WhatThePlayerSetsReachesTheGameAndOutlivesIt) {
    Enter();
    OpenWithEscape();
    window->masterVolumeSlider->SetValue(0.3f);
    EXPECT_NEAR(Engine::AudioListener::Volume(), 0.3f, 1e-5f);
    // Muting silences the output but must not lose the volume: 0.3 has to come back when the mute
    // is lifted.
    window->muteToggle->SetIsOn(true);
    EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
    window->muteToggle->SetIsOn(false);
    EXPECT_NEAR(Engine::AudioListener::Volume(), 0.3f, 1e-5f);
    window->lowQualityButton->OnClick().Raise();
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(Engine::QualitySettings::Current().Shadows) << "no sun shadows at the lowest level";
    CloseWithEscape();

    const float once = TurnFor(40);
    // Without a real turn here, the doubled check below would pass on zero.
    ASSERT_GT(once, 0.5f);
    OpenWithEscape();
    window->lookSensitivitySlider->SetValue(2.0f);
    CloseWithEscape();
    // Twice the sensitivity should give twice the angle. If the first turn was 4 degrees, this one
    // must lie between 7.6 and 8.4.
    EXPECT_NEAR(TurnFor(40), 2.0f * once, 0.1f * once);

    OpenWithEscape();
    window->GetTransform().Find("LanguageRow/English")->GetGameObject().GetComponent<Engine::UI::Button>()->OnClick().Raise();
    EXPECT_EQ(GameLocalization::Language(), "en");

    // The player closes the game window and starts again.
    host->NotifyQuit();
    host.reset();
    Enter();
    // Read from the new host's service, so these values have come through storage and not from the
    // old objects.
    EXPECT_NEAR(settings->MasterVolume(), 0.3f, 1e-5f);
    EXPECT_FALSE(settings->IsMuted());
    EXPECT_NEAR(settings->LookSensitivity(), 2.0f, 1e-5f);
    EXPECT_EQ(settings->QualityLevel(), 0);
    EXPECT_EQ(GameLocalization::Selection(), "en");
    OpenWithEscape();
    EXPECT_EQ(window->masterVolumeValue->Text(), "30%");
    EXPECT_FLOAT_EQ(window->lookSensitivitySlider->Value(), 2.0f);
    // The language choice is static and outlives the test, so it is handed back to automatic.
    GameLocalization::Select(GameLocalization::Automatic);
}

// Escape over the HUD opens the settings, but not when something over the HUD took the
// press: closing the letter, or the settings window itself, is all that one press does.
TEST_F(SettingsGameplayTest, OneEscapeClosesTheLetterAndOpensNothingElse) {
    Enter();
    auto* note = scene->FindFirst<Runtime::Interactable::Readable::ReadableNote>();
    auto* hud = scene->FindFirst<Runtime::UI::Windows::MainWindow>(true);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(hud, nullptr);
    // The second round shows that the letter can be read again after being put down, and that
    // Escape still stops at it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(note->TryInteract(*player));
        Frames(3);
        ASSERT_TRUE(note->IsReading());
        Press(Engine::KeyCode::Escape);
        // Putting the letter down takes time, so a letter still on its way counts too. The 60
        // frames further down let it finish before the next round.
        EXPECT_TRUE(!note->IsReading() || note->IsClosing()) << "the letter is put down";
        EXPECT_FALSE(window->IsOpen()) << "the same press opened the settings";
        EXPECT_TRUE(hud->IsOpen());
        Frames(60);
        EXPECT_FALSE(note->IsReading());
    }
    // With nothing over the HUD, the same key now opens the settings and the HUD gives way to
    // them.
    OpenWithEscape();
    EXPECT_FALSE(hud->IsOpen());
    CloseWithEscape();
    Frames(3);
    EXPECT_TRUE(hud->IsOpen());
    EXPECT_FALSE(window->IsOpen()) << "the press that closed the settings opened them again";
}

} // namespace
