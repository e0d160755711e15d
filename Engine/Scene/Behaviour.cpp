/*
 * Ties routines to the behaviour that starts them, by passing itself to the host's scheduler as
 * owner, and hands out a token for its destruction.
 */
#include "Engine/Scene/Behaviour.h"

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Routines/RoutineScheduler.h"

namespace Engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    // A behaviour can outlive the current host, in which case there is no scheduler to tell.
    if (Host::HasCurrent()) Host::Current().Routines().StopAllOwnedBy(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        // The refused routine is destroyed on return without having run a step.
        Log::Warning("Routine not started: " + Describe() + " is inactive");
        return {};
    }
    return Host::Current().Routines().Start(std::move(routine), this,
                                            [](const Behaviour& owner) { return owner.Describe(); });
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) Host::Current().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() { Host::Current().Routines().StopAllOwnedBy(this); }

CancellationToken Behaviour::DestroyCancellationToken() {
    if (!destroyToken_) {
        destroyToken_ = std::make_shared<CancellationState>();
        // A token first requested after destruction starts out cancelled.
        if (IsDestroyed()) destroyToken_->Canceled = true;
    }
    return CancellationToken(destroyToken_);
}

} // namespace Engine
