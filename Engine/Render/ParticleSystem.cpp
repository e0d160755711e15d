/*
 * Emits, moves and ages particles, and keeps a list of the enabled systems. Play, Stop, Pause and
 * Clear first gather their target systems, then change each one's flags. Update starts a pending
 * play and hands the frame's delta to Simulate, which moves particles, removes expired ones, emits
 * new ones and then settles a stop, in that order. A one-shot past its duration keeps playing_
 * with stopRequested_ set until its last particle dies, whereas Stop drops playing_ at once. The
 * stop action waits in stopActionDue_ until no particles are left.
 */
#include "Engine/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Engine/Render/Material.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"

namespace Engine {
namespace {

// Holds plain pointers it does not own. registered_ mirrors membership, so a system is listed once
// and must be taken out before it dies.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

} // namespace

ParticleSystem::ParticleSystem() : material_(Material::DefaultParticle()) {}

// Covers a system destroyed while still registered, which would otherwise leave a dangling pointer
// in the list.
ParticleSystem::~ParticleSystem() {
    if (registered_) {
        auto& list = Registry();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void ParticleSystem::SetMaterial(std::shared_ptr<Material> material) {
    material_ = material ? std::move(material) : Material::DefaultParticle();
}

void ParticleSystem::CollectTargets(bool withChildren, std::vector<ParticleSystem*>& into) {
    if (!withChildren) {
        into.push_back(this);
        return;
    }
    GetGameObject().VisitHierarchy(true, [&into](const GameObject& go) {
        for (const auto& component : go.Components()) {
            if (component->IsDestroyed()) continue;
            if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) into.push_back(system);
        }
        return true;
    });
}

namespace {

// The systems a call works on, in storage kept between calls, so playing a burst
// allocates nothing once it has grown. A stop may switch objects off, so calls work on
// this copy: each appends its part and cuts the list back when done, a nested call above it.
thread_local std::vector<ParticleSystem*> targetScratch;

// Used as a temporary, so the list is cut back once ForEach has returned. If an outer call holds
// entries 0 to 2, a nested one starts at 3 and shrinks the list to 3 again when it ends.
class Targets {
public:
    Targets(ParticleSystem& self, bool withChildren) : begin_(targetScratch.size()) {
        if (targetScratch.capacity() < 16) targetScratch.reserve(16);
        self.CollectTargets(withChildren, targetScratch);
        end_ = targetScratch.size();
    }
    ~Targets() { targetScratch.resize(begin_); }
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;
    template <class F> void ForEach(F&& action) const {
        // Goes by index because a nested call may grow the vector and move its storage, which
        // would break iterators.
        for (std::size_t i = begin_; i < end_; ++i) action(targetScratch[i]);
    }

private:
    std::size_t begin_;
    std::size_t end_ = 0;
};

} // namespace

void ParticleSystem::Play(bool withChildren) {
    Targets(*this, withChildren).ForEach([](ParticleSystem* system) {
        // Resuming keeps the clock, the emission debt and the random state, so the effect goes on
        // where it stopped.
        if (system->paused_) {
            system->paused_ = false;
            return;
        }
        // A system still emitting is left alone, but one that only waits for its last particles
        // starts over, and those particles stay.
        if (system->playing_ && !system->stopRequested_) return;
        system->playing_ = true;
        system->stopRequested_ = false;
        // Cancels an action left from an earlier stop, so it cannot disable or destroy the object
        // during the new run.
        system->stopActionDue_ = false;
        system->time_ = 0.0f;
        system->emitDebt_ = 0.0f;
        // Zero is replaced because xorshift would then yield nothing but zeros. Reseeding here
        // makes each fresh start repeat the same sequence.
        system->rng_ = system->RandomSeed != 0 ? system->RandomSeed : 1u;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    Targets(*this, withChildren).ForEach([behavior](ParticleSystem* system) {
        // Read before the flags are cleared. Stopping a system that is already stopped schedules
        // no new action.
        const bool wasRunning = system->playing_ || system->paused_;
        system->playOnAwakePending_ = false;
        system->playing_ = false;
        system->paused_ = false;
        system->stopRequested_ = true;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->particles_.clear();
        if (wasRunning) system->stopActionDue_ = true;
        // With no particles the action runs now; otherwise Simulate runs it after the last one
        // expires.
        if (system->particles_.empty()) system->ApplyStopAction();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Targets(*this, withChildren).ForEach([](ParticleSystem* system) {
        if (system->playing_) system->paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Targets(*this, withChildren).ForEach([](ParticleSystem* system) { system->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::IsEmitting() const { return playing_ && !paused_ && !stopRequested_; }

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same sequence on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= MaxParticles) return;
    Particle p;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (Shape == ParticleShape::Sphere) {
        // An even z and an even angle together spread directions evenly over the sphere.
        const float z = Random01() * 2.0f - 1.0f;
        const float phi = Random01() * 2.0f * std::numbers::pi_v<float>;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {s * std::cos(phi), s * std::sin(phi), z};
        // Volume grows with the cube of the radius, so the cube root keeps particles from crowding
        // the centre: a draw of 0.125 lands at half the radius.
        position = direction * (ShapeRadius * std::cbrt(Random01()));
    } else {
        const float phi = Random01() * 2.0f * std::numbers::pi_v<float>;
        // The same idea for a disc, where area grows with the square: 0.25 lands at half the
        // radius.
        const float r = ShapeRadius * std::sqrt(Random01());
        position = {r * std::cos(phi), r * std::sin(phi), 0.0f};
        // Stops short of 90 degrees, where the tangent has no finite value.
        const float spread = std::tan(glm::radians(std::clamp(ShapeAngle, 0.0f, 89.0f)));
        // The lean grows from straight ahead at the centre to the full angle at the rim. With no
        // radius every particle starts at the centre, so a random share takes the place of the
        // distance.
        const float edge = ShapeRadius > 0.0f ? r / ShapeRadius : Random01();
        direction = glm::normalize(glm::vec3(std::cos(phi) * spread * edge, std::sin(phi) * spread * edge, 1.0f));
    }
    p.Velocity = direction * StartSpeed;
    // World particles are converted once at birth and do not follow later moves of the object;
    // local ones are converted when drawn.
    if (SimulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.Position = t.TransformPoint(position);
        p.Velocity = t.TransformDirection(p.Velocity);
    } else {
        p.Position = position;
    }
    p.StartColor = StartColor;
    p.StartSize = StartSize;
    // The floor keeps the age over lifetime division in DrawnParticles away from zero.
    p.Lifetime = std::max(StartLifetime, 0.001f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // An infinite step must be refused, since the looping branch below would subtract from
    // infinity forever.
    if (paused_ || !std::isfinite(seconds) || seconds <= 0.0f) return;

    glm::vec3 gravity(0.0f, -9.81f * GravityModifier, 0.0f);
    if (SimulationSpace == ParticleSimulationSpace::Local && GravityModifier != 0.0f) {
        // Turned into local space so that it still pulls down in the world when the object is
        // rotated.
        gravity = GetTransform().InverseTransformDirection(gravity);
    }
    for (auto& p : particles_) {
        p.Age += seconds;
        p.Velocity += gravity * seconds;
        p.Position += p.Velocity * seconds;
    }
    // Done before emission, so expired particles free room under MaxParticles and new ones are not
    // aged by this step.
    std::erase_if(particles_, [](const Particle& p) { return p.Age >= p.Lifetime; });

    if (IsEmitting()) {
        const float duration = std::max(Duration, 0.001f);
        float from = time_;
        float to = time_ + seconds;
        float emittingTime = seconds;
        // The start counts and the end does not, so a burst on the border of two steps fires once.
        auto burstsIn = [&](float a, float b) {
            for (const auto& burst : Bursts) {
                if (burst.Time >= a && burst.Time < b) Emit(burst.Count);
            }
        };
        if (Looping) {
            // A long step may cross several cycles. With Duration 5, a clock at 4.5 and a step of
            // 6, bursts are checked in 4.5 to 5, 0 to 5 and 0 to 0.5, and the clock ends at 0.5.
            while (to >= duration) {
                burstsIn(from, duration);
                from = 0.0f;
                to -= duration;
            }
            burstsIn(from, to);
            time_ = to;
        } else {
            burstsIn(from, std::min(to, duration));
            if (to >= duration) {
                // Only the time left counts for the rate: at 4.9 of 5 seconds, a step of 0.5 emits
                // for 0.1. time_ must still hold its old value here.
                emittingTime = std::max(0.0f, duration - time_);
                stopRequested_ = true; // finished: no more emission
            }
            time_ = std::min(to, duration);
        }
        // Carries the fraction over to later steps. At rate 10 and steps of 0.25 the debt reaches
        // 2.5, emits 2 and keeps 0.5, so the next step emits 3.
        emitDebt_ += std::max(RateOverTime, 0.0f) * emittingTime;
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
    }

    // Ends a finished one-shot. A system ended by Stop has playing_ cleared already and goes
    // straight to the check below.
    if (playing_ && stopRequested_ && particles_.empty()) {
        playing_ = false;
        stopActionDue_ = true;
    }
    if (!playing_ && stopActionDue_ && particles_.empty()) ApplyStopAction();
}

void ParticleSystem::ApplyStopAction() {
    if (!stopActionDue_) return;
    // Cleared before acting, so the action runs once per stop.
    stopActionDue_ = false;
    switch (StopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: GetGameObject().SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Destroy(GetGameObject()); break;
    }
}

std::vector<ParticleSystem::DrawnParticle> ParticleSystem::DrawnParticles() const {
    std::vector<DrawnParticle> drawn;
    drawn.reserve(particles_.size());
    const bool local = SimulationSpace == ParticleSimulationSpace::Local;
    const Transform& t = GetTransform();
    for (const auto& p : particles_) {
        const float life = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
        DrawnParticle d;
        d.Position = local ? t.TransformPoint(p.Position) : p.Position;
        d.Color = p.StartColor * glm::mix(ColorOverLifetimeStart, ColorOverLifetimeEnd, life);
        // Size runs in a straight line from 1 to the end factor: start size 2 and end factor 0.5
        // give 1.5 at half life.
        d.Size = p.StartSize * (1.0f + (SizeOverLifetimeEnd - 1.0f) * life);
        drawn.push_back(d);
    }
    return drawn;
}

// The reference is to the live list, so enabling or disabling systems while walking it invalidates
// the walk.
const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Registry(); }

void ParticleSystem::OnEnable() {
    if (!registered_) {
        Registry().push_back(this);
        registered_ = true;
    }
    // Played on the next frame, so code that adds the component can still set it up.
    playOnAwakePending_ = true;
}

void ParticleSystem::OnDisable() {
    if (registered_) {
        auto& list = Registry();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        registered_ = false;
    }
    // Like switching the effect off: nothing lingers to reappear later.
    playing_ = false;
    // time_ and stopRequested_ keep their values, since Play resets them on the next start.
    paused_ = false;
    stopActionDue_ = false;
    playOnAwakePending_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    if (playOnAwakePending_) {
        playOnAwakePending_ = false;
        // Reaches this system alone, because others below have their own pending flag. It comes
        // before Simulate so that emission begins in this same frame.
        if (PlayOnAwake && !playing_) Play(false);
    }
    Simulate(UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

} // namespace Engine
