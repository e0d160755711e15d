#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Material;

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the object once a stopped system has no particles left.
enum class ParticleSystemStopAction { None, Disable, Destroy };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Sphere, Cone };

struct Particle {
    glm::vec3 Position{0.0f}; // in the simulation space
    glm::vec3 Velocity{0.0f};
    glm::vec4 StartColor{1.0f};
    float StartSize = 1.0f;
    float Lifetime = 1.0f;
    float Age = 0.0f;
};

struct ParticleBurst {
    float Time = 0.0f;
    int Count = 10;
};

// Simple billboard particles: emitted by rate and bursts from a sphere or a cone
// (pointing along +Z), moved by their velocity and gravity, coloured and sized over
// their life. Simulated each frame on scaled time (or unscaled, if asked).
class ParticleSystem : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- settings ---
    float Duration = 5.0f;
    bool Looping = true;
    // Starts playing on the first frame after the system is enabled.
    bool PlayOnAwake = true;
    bool UseUnscaledTime = false;
    float StartLifetime = 5.0f;
    float StartSpeed = 5.0f;
    float StartSize = 1.0f;
    glm::vec4 StartColor{1.0f};
    // Multiplies the colour from the start of a particle's life to its end.
    glm::vec4 ColorOverLifetimeStart{1.0f};
    glm::vec4 ColorOverLifetimeEnd{1.0f};
    // Size factor at the end of life (1 at birth).
    float SizeOverLifetimeEnd = 1.0f;
    float GravityModifier = 0.0f;
    int MaxParticles = 1000;
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;
    ParticleShape Shape = ParticleShape::Cone;
    float ShapeRadius = 1.0f;
    float ShapeAngle = 25.0f; // cone half-angle, degrees
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
    ParticleSystemStopAction StopAction = ParticleSystemStopAction::None;
    std::uint32_t RandomSeed = 1;

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);

    // --- control; withChildren also reaches particle systems below this object ---
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, whether playing or not (up to MaxParticles). Negative counts do nothing.
    void Emit(int count);
    // Advances by seconds (tests, previews); the frame loop calls it with the frame delta.
    void Simulate(float seconds);

    // Playing: started and neither stopped nor finished (a finished one-shot stops once
    // its last particle dies). Emitting: playing and still inside its duration.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const;
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return time_; }

    // A particle's world position, colour and size as drawn now.
    struct DrawnParticle {
        glm::vec3 Position;
        glm::vec4 Color;
        float Size;
    };
    std::vector<DrawnParticle> DrawnParticles() const;

    // Systems that are enabled on active objects.
    static const std::vector<ParticleSystem*>& ActiveSystems();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // This system, or it and every system below it (inactive ones too), appended to the list.
    void CollectTargets(bool withChildren, std::vector<ParticleSystem*>& into);

private:
    void EmitOne();
    float Random01();
    void ApplyStopAction();

    std::shared_ptr<Material> material_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool stopRequested_ = false;
    bool stopActionDue_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 1;
    bool registered_ = false;
    bool playOnAwakePending_ = false;
};

} // namespace Engine
