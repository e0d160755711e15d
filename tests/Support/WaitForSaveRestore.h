#pragma once
// Game tests only (it reaches game code): the engine's tests never include it.

#include "Engine/Host.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/Save/SaveGameController.h"

namespace TestSupport {

// The Gameplay scene restores its save a frame after it starts, calendar included; a test
// that sets the scene up steps past that first, or the restore undoes its set-up.
inline void WaitForSaveRestore(Engine::Host& host, int maximumFrames = 10) {
    for (int frame = 0; frame < maximumFrames; ++frame) {
        Engine::Scene* scene = host.Scenes().ActiveScene();
        auto* saves = scene ? scene->FindFirst<Infrastructure::Services::Save::SaveGameController>(true) : nullptr;
        if (saves == nullptr || saves->HasRestored()) return;
        host.Step(1.0f / 60.0f);
    }
}

} // namespace TestSupport
