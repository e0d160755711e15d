#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"

namespace Engine {
class AssetTypeRegistry;
class AudioSystem;
class IApplication;
class IRandomValueSource;
class IResources;
class SceneManager;
class Transform;
} // namespace Engine

namespace Runtime::Audio {

class GameAudioService;

// What the game's sound takes from the platform, handed in by whoever boots it. Any of
// them may be absent: no scenes means no reaction to loads, no application means always
// playing, no audio system means no listener (sounds are not placed), no random source
// means the service's own.
struct GameAudioPlatform {
    Engine::SceneManager* Scenes = nullptr;
    const Engine::IApplication* Application = nullptr;
    Engine::IRandomValueSource* Random = nullptr;
    Engine::AudioSystem* Audio = nullptr;
};

// Every game sound goes through here. Callers never fail because the service is
// missing: plays return false and loops are ignored.
class GameAudio {
public:
    GameAudio() = delete;

    static constexpr const char* ObjectName = "Game Audio";

    // The registered service, or null.
    static GameAudioService* Service();
    // True inside a restore's silence: callers of frequent sounds skip them.
    static bool IsSuppressed();

    // A one-shot by id at a world position; false when the game is not playing, while
    // silenced, without a service, or when the service refuses it.
    static bool Play(const std::string& id, const glm::vec3& position, float gain = 1.0f);
    // Keeps a loop sounding for the owner for one more second; callers repeat the call
    // and simply stop calling to let it fade out.
    static void Loop(const std::string& id, Engine::Transform* owner, float gain);
    // Stops every voice and refuses new sounds until the scope is disposed (scopes nest;
    // disposing one twice counts once).
    static Engine::Lease SilenceForRestore();

    // Earliest load hook: no service, no silence.
    static void Reset();
    // Before the first scene: loads "GameAudioCatalog" and puts the service on an object
    // kept across scene loads. A missing catalogue is logged and the game runs silent.
    static void Boot(Engine::IResources* resources, Engine::AssetTypeRegistry* registry,
                     const GameAudioPlatform& platform);

private:
    friend class GameAudioService;
    static void Register(GameAudioService* service);
    static void Unregister(GameAudioService* service);
};

} // namespace Runtime::Audio
