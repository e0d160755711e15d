#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class ParticleSystem;
class Template;
} // namespace Engine

namespace Runtime::Plants::Attack {

class WatermelonProjectilePool;

// A pooled burst: plays its particles for 1.5 s of scaled time, then goes back to its pool.
class PooledWatermelonImpact : public Engine::Behaviour {
public:
    static constexpr float PlaySeconds = 1.5f;

    void Play(WatermelonProjectilePool* owner, const Engine::Template* source, const glm::vec3& position);
    bool IsPlaying() const { return playing_; }

    void Update() override;
    void OnDisable() override;

private:
    void StopAndClear();

    WatermelonProjectilePool* pool_ = nullptr;
    Engine::WeakRef<Engine::ParticleSystem> particles_;
    const Engine::Template* template_ = nullptr;
    float remaining_ = 0.0f;
    bool playing_ = false;
};

} // namespace Runtime::Plants::Attack
