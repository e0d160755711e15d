#pragma once
// Game tests only (it reaches game code): the engine's tests never include it.

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"
#include "Runtime/Tutorial/Day2ShopTutorialQuestDirector.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace TestSupport {

// The Gameplay scene opens on the main menu, which stops the simulation; a test that plays
// presses Continue first: the HUD window opens and time runs. Does nothing in a scene
// without windows.
inline void EnterGameplay(Engine::Scene& scene) {
    if (auto* windows = scene.FindFirst<Runtime::UI::Windows::WindowsController>(true)) {
        windows->Open<Runtime::UI::Windows::MainWindow>();
    }
}

// The garden as it plays once the tutorials are done: their directors put away, so
// no tutorial pause, planting or purchase restriction holds. The first wave still waits for
// a request (the tutorial's, normally).
inline void SetTutorialAside(Engine::Scene& scene) {
    if (auto* director = scene.FindFirst<Runtime::Tutorial::Day1TutorialQuestDirector>(true)) {
        director->GetGameObject().SetActive(false);
    }
    // Day two's, too: it would start on day one's end and hold the clock and the second wave.
    if (auto* director = scene.FindFirst<Runtime::Tutorial::Day2ShopTutorialQuestDirector>(true)) {
        director->GetGameObject().SetActive(false);
    }
}

} // namespace TestSupport
