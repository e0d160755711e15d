/*
 * Counts pause leases in one process-wide state: the first lease saves and stops the engine's time
 * and audio, and the last one to go restores them. Each lease carries the generation it was taken
 * in, which lets Reset disown the leases still held.
 */
#include "Runtime/Environment/SimulationPause.h"

#include <memory>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Time/Time.h"
#include "Runtime/Environment/IGameClock.h"

namespace Runtime::Environment {
namespace {

struct PauseState {
    int Owners = 0;
    float PreviousTimeScale = 1.0f;
    bool PreviousAudioPause = false;
    // Bumped by Reset, so leases from before it no longer count.
    int Generation = 0;
};

PauseState& State() {
    static PauseState state;
    return state;
}

void Restore(const PauseState& state) {
    Engine::Time::SetTimeScale(state.PreviousTimeScale);
    Engine::AudioListener::SetPause(state.PreviousAudioPause);
}

void Release(int generation) {
    PauseState& state = State();
    // A lease from generation 0 disposed after a Reset finds generation 1 and does nothing, so it
    // can't end a newer pause.
    if (generation != state.Generation || state.Owners <= 0) return;
    --state.Owners;
    if (state.Owners == 0) Restore(state);
}

} // namespace

bool SimulationPause::IsPaused() { return State().Owners > 0; }

Engine::Lease SimulationPause::Acquire(IGameClock* clock, const void* owner) {
    // Taken first, so that an error thrown by the clock leaves the owner count untouched.
    Engine::Lease clockLease = clock ? clock->AcquirePause(owner) : nullptr;
    PauseState& state = State();
    // Only the step from 0 to 1 saves; a second save would record the paused scale of 0 as the one
    // to restore.
    if (state.Owners++ == 0) {
        state.PreviousTimeScale = Engine::Time::TimeScale();
        state.PreviousAudioPause = Engine::AudioListener::Pause();
        Engine::Time::SetTimeScale(0.0f);
        Engine::AudioListener::SetPause(true);
    }
    return Engine::MakeLease([clockLease = std::move(clockLease), generation = state.Generation]() mutable {
        if (clockLease) clockLease->Dispose();
        clockLease.reset();
        Release(generation);
    });
}

void SimulationPause::Reset() {
    PauseState& state = State();
    // With no owners the saved values may be stale, so they aren't written.
    if (state.Owners > 0) Restore(state);
    state.Owners = 0;
    ++state.Generation;
}

} // namespace Runtime::Environment
