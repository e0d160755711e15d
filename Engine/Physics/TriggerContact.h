#pragma once
#include <span>

#include "Engine/Scene/Object.h"

namespace Engine {

class Collider;

enum class TriggerPhase { Enter, Stay, Exit };

// Two colliders, at least one a trigger, whose contact began, went on or ended this step.
struct TriggerContact {
    TriggerPhase Phase = TriggerPhase::Enter;
    WeakRef<Collider> A;
    WeakRef<Collider> B;
};

// Calls OnTriggerEnter/Stay/Exit on the enabled behaviours of each collider's object (and
// of its rigid body's object), A's side first. A pair whose collider went away is skipped;
// a throwing behaviour is logged and the others still hear.
void DeliverTriggerContacts(std::span<const TriggerContact> contacts);

} // namespace Engine
