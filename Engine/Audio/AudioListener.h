#pragma once
#include "Engine/Scene/Component.h"

namespace Engine {

// Where the player hears from. The audio system uses the first active and enabled
// listener (the one enabled earliest); with none, everything plays silently.
class AudioListener final : public Component {
public:
    // Master volume, 0..1, over every source.
    static float Volume();
    static void SetVolume(float volume);
    // Pauses every source except those that ignore the listener pause; paused sources
    // keep their place and go on when the pause ends.
    static bool Pause();
    static void SetPause(bool paused);
    // Volume 1, not paused (process start; tests).
    static void ResetStatics();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
