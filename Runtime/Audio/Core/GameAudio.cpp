/*
 * Fronts the game's sound with static calls: Boot loads the catalogue and creates the service,
 * which registers itself here, and Play and Loop forward to it while the application is playing
 * and no silence is held. The service pointer and the silence depth sit in one function-local
 * state, so Reset clears both together.
 */
#include "Runtime/Audio/Core/GameAudio.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioService.h"

namespace Runtime::Audio {
namespace {

struct FacadeState {
    // Not owned: the service sets it in Initialize and clears it in OnDestroy.
    GameAudioService* Service = nullptr;
    int silenceDepth = 0;
};

FacadeState& State() {
    static FacadeState state;
    return state;
}

bool ApplicationIsPlaying(const GameAudioService& service) {
    const Engine::IApplication* application = service.Platform().Application;
    return !application || application->IsPlaying();
}

} // namespace

GameAudioService* GameAudio::Service() { return State().Service; }

bool GameAudio::IsSuppressed() { return State().silenceDepth > 0; }

bool GameAudio::Play(const std::string& id, const glm::vec3& position, float gain) {
    if (!Service() || !ApplicationIsPlaying(*Service()) || IsSuppressed()) return false;
    return Service()->Play(id, position, gain);
}

void GameAudio::Loop(const std::string& id, Engine::Transform* owner, float gain) {
    if (!Service() || !ApplicationIsPlaying(*Service()) || IsSuppressed()) return;
    Service()->SetLoop(id, owner, gain);
}

Engine::Lease GameAudio::SilenceForRestore() {
    // Counts open scopes: two nested leases take the depth to 2, and sounds are accepted again
    // only after both are released.
    ++State().silenceDepth;
    if (Service()) Service()->StopAll();
    return Engine::MakeLease([] {
        int& depth = State().silenceDepth;
        // Reset may zero the depth while a lease is still out. Without the floor, its late release
        // would leave -1, and the next silence would only reach 0 and suppress nothing.
        depth = std::max(depth - 1, 0);
    });
}

void GameAudio::Reset() { State() = FacadeState{}; }

void GameAudio::Register(GameAudioService* service) { State().Service = service; }

void GameAudio::Unregister(GameAudioService* service) {
    // A duplicate service that never registered also gets here when it is destroyed; the
    // comparison keeps it from clearing the live one.
    if (State().Service == service) State().Service = nullptr;
}

void GameAudio::Boot(Engine::IResources* resources, Engine::AssetTypeRegistry* registry,
                     const GameAudioPlatform& platform) {
    if (!platform.Scenes) {
        Engine::Log::Error("GameAudio cannot boot without scenes to live in");
        return;
    }
    // Comes before the load below, which asks for this type by its resource name.
    if (registry) RegisterAudioConfigTypes(*registry);
    std::shared_ptr<const GameAudioCatalog> catalog;
    try {
        if (resources) {
            catalog = resources->TryLoad<GameAudioCatalog>(GameAudioCatalog::ResourceName);
        }
    } catch (const std::exception& error) {
        // A broken catalogue is reported as what it is; the game then runs silent.
        Engine::Log::Exception(error, "Loading GameAudioCatalog");
        return;
    }
    if (!catalog) {
        Engine::Log::Error("GameAudioCatalog is missing.");
        return;
    }
    Engine::GameObject& object = platform.Scenes->PersistentScene().CreateGameObject(ObjectName);
    object.AddComponent<GameAudioService>().Initialize(std::move(catalog), platform);
}

} // namespace Runtime::Audio
