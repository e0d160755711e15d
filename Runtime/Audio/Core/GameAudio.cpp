#include "Runtime/Audio/Core/GameAudio.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioService.h"

namespace Runtime::Audio {
namespace {

struct FacadeState {
    GameAudioService* Service = nullptr;
    int silenceDepth = 0;
};

FacadeState& State() {
    static FacadeState state;
    return state;
}

bool ApplicationIsPlaying() {
    if (!Engine::Host::HasCurrent()) return false;
    const Engine::IApplication* application = Engine::Host::Current().Find<Engine::IApplication>();
    return !application || application->IsPlaying();
}

} // namespace

GameAudioService* GameAudio::Service() { return State().Service; }

bool GameAudio::IsSuppressed() { return State().silenceDepth > 0; }

bool GameAudio::Play(const std::string& id, const glm::vec3& position, float gain) {
    if (!ApplicationIsPlaying() || IsSuppressed() || !Service()) return false;
    return Service()->Play(id, position, gain);
}

void GameAudio::Loop(const std::string& id, Engine::Transform* owner, float gain) {
    if (!ApplicationIsPlaying() || IsSuppressed() || !Service()) return;
    Service()->SetLoop(id, owner, gain);
}

Engine::Lease GameAudio::SilenceForRestore() {
    ++State().silenceDepth;
    if (Service()) Service()->StopAll();
    return Engine::MakeLease([] {
        int& depth = State().silenceDepth;
        depth = std::max(depth - 1, 0);
    });
}

void GameAudio::Reset() { State() = FacadeState{}; }

void GameAudio::Register(GameAudioService* service) { State().Service = service; }

void GameAudio::Unregister(GameAudioService* service) {
    if (State().Service == service) State().Service = nullptr;
}

void GameAudio::Boot() {
    if (!Engine::Host::HasCurrent()) {
        Engine::Log::Error("GameAudio cannot boot without a running engine");
        return;
    }
    Engine::Host& host = Engine::Host::Current();
    if (auto* registry = host.Find<Engine::AssetTypeRegistry>()) RegisterAudioConfigTypes(*registry);
    std::shared_ptr<const GameAudioCatalog> catalog;
    try {
        if (auto* resources = host.Find<Engine::IResources>()) {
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
    Engine::GameObject& object = host.Scenes().PersistentScene().CreateGameObject(ObjectName);
    object.AddComponent<GameAudioService>().Initialize(std::move(catalog));
}

} // namespace Runtime::Audio
