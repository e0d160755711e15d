/*
 * Registers the load hooks that clear the static audio state and then boot the service; a reset
 * running after Boot would drop the service that Boot had registered.
 */
#include "Runtime/Audio/Core/AudioLoadHooks.h"

#include "Engine/Host.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioMix.h"

namespace Runtime::Audio {

void RegisterAudioLoadHooks() {
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "GameAudio.Reset", &GameAudio::Reset);
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "GameAudioMix.Reset", &GameAudioMix::Reset);
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::BeforeFirstScene, "GameAudio.Boot", &GameAudio::Boot);
}

} // namespace Runtime::Audio
