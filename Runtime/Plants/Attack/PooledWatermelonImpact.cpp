/*
 * Shows a particle effect for a fixed time and then hands the object back to its pool. Play resets
 * the object and starts the countdown, Update runs it down and calls Release, and OnDisable ends
 * an effect that is cut short.
 */
#include "Runtime/Plants/Attack/PooledWatermelonImpact.h"

#include "Engine/Render/ParticleSystem.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"

namespace Runtime::Plants::Attack {

void PooledWatermelonImpact::StopAndClear() {
    if (Engine::ParticleSystem* particles = particles_.Get()) {
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void PooledWatermelonImpact::Play(WatermelonProjectilePool* owner, const Engine::Template* source,
                                  const glm::vec3& position) {
    pool_ = owner;
    template_ = source;
    if (!particles_) particles_ = GetComponent<Engine::ParticleSystem>();
    // Removes particles left from the previous use before the object moves.
    StopAndClear();
    // The pool decides what happens to the object, never the particles.
    if (Engine::ParticleSystem* particles = particles_.Get()) particles->StopAction = Engine::ParticleSystemStopAction::None;
    Engine::Transform& transform = GetTransform();
    // glm::quat takes w first, so this is the identity rotation.
    transform.SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Takes the prototype's scale again, so a reused object does not keep a changed one.
    if (source != nullptr) transform.SetLocalScale(source->Prototype().GetTransform().LocalScale());
    remaining_ = PlaySeconds;
    playing_ = true;
    GetGameObject().SetActive(true);
    if (Engine::ParticleSystem* particles = particles_.Get()) particles->Play(true);
}

void PooledWatermelonImpact::Update() {
    const float dt = Engine::Time::DeltaTime();
    // A zero or NaN delta leaves the countdown alone.
    if (!(dt > 0.0f) || !playing_) return;
    remaining_ -= dt;
    if (remaining_ > 0.0f) return;
    // Cleared before Release, so one play is released at most once from here.
    playing_ = false;
    StopAndClear();
    if (pool_ != nullptr) pool_->Release(this, template_);
}

void PooledWatermelonImpact::OnDisable() {
    // Stops the countdown without releasing; Update stays idle until the next Play.
    playing_ = false;
    StopAndClear();
}

} // namespace Runtime::Plants::Attack
