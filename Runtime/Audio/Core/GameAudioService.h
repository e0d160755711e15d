#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class AudioClip;
class AudioListener;
class AudioLowPassFilter;
class AudioSource;
class IRandomValueSource;
class Scene;
class SceneManager;
class Transform;
enum class LoadSceneMode;
} // namespace Engine

namespace Runtime::Audio {

class GameAudioCatalog;
struct SoundEvent;

// The persistent sound player behind GameAudio: the catalogue by id, 24 one-shot and
// 16 loop voices made once at start, per-id cooldowns and clip variation, and the
// indoor blend that muffles ambience while the listener is inside a house.
class GameAudioService final : public Engine::Behaviour {
public:
    static constexpr int OneShotCapacity = 24;
    static constexpr int LoopCapacity = 16;
    // No sound starts this soon (unscaled seconds) after a scene load.
    static constexpr double SceneLoadGuardSeconds = 0.35;
    static constexpr double LoopLeaseSeconds = 1.0;

    struct Voice {
        Engine::AudioSource* Source = nullptr;
        Engine::AudioLowPassFilter* Filter = nullptr;
        const SoundEvent* Event = nullptr;
        Engine::WeakRef<Engine::Transform> Owner;
        // Scaled game time.
        double LeaseUntil = 0.0;
        float Gain = 0.0f;
        float TargetGain = 0.0f;
        // The owner's transform version the voice last followed; it moves only when that changes.
        std::uint64_t OwnerVersion = 0;
    };

    GameAudioService();
    ~GameAudioService() override;

    // Registers this service and makes its voices; when another service is already
    // registered this one destroys its object instead.
    void Initialize(std::shared_ptr<const GameAudioCatalog> catalog, const GameAudioPlatform& platform = {});
    const GameAudioPlatform& Platform() const { return platform; }

    // A one-shot at a world position; false when refused.
    bool Play(const std::string& id, const glm::vec3& position, float gain);
    // Keeps the loop sounding for the owner at the gain for one more second of game time.
    void SetLoop(const std::string& id, Engine::Transform* owner, float gain);
    // Every voice stops and is free again; cooldowns are forgotten.
    void StopAll();

    int PlayedCount(const std::string& id) const;
    int ActiveOneShots() const;
    int ActiveLoops() const;
    float IndoorBlend() const { return indoorBlend; }
    Engine::AudioListener* Listener() const;
    const std::vector<Voice>& OneShotVoices() const { return shots; }
    const std::vector<Voice>& LoopVoices() const { return loops; }
    const SoundEvent* FindEvent(const std::string& id) const;

    void Update() override;
    void OnDestroy() override;

private:
    void CreateVoices();
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void RefreshListener(bool force);
    bool IsAudibleAt(const SoundEvent& e, const glm::vec3& position) const;
    void Configure(Voice& voice, const SoundEvent& e, const glm::vec3& position);
    std::shared_ptr<const Engine::AudioClip> PickClip(const SoundEvent& e);
    void Free(Voice& voice);
    void UpdateLoops(float unscaledDelta);

    std::shared_ptr<const GameAudioCatalog> catalog;
    std::map<std::string, const SoundEvent*, std::less<>> events;
    std::map<std::string, int, std::less<>> lastVariant;
    std::map<std::string, double, std::less<>> lastPlayed;
    std::map<std::string, int, std::less<>> playedCounts;
    std::vector<Voice> shots;
    std::vector<Voice> loops;
    Engine::WeakRef<Engine::AudioListener> listener;
    double nextListenerSearch = 0.0;
    float indoorBlend = 0.0f;
    Engine::IRandomValueSource* random = nullptr;
    std::unique_ptr<Engine::IRandomValueSource> ownRandom;
    GameAudioPlatform platform;
    Engine::Subscription sceneLoaded;
};

} // namespace Runtime::Audio
