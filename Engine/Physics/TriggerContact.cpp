#include "Engine/Physics/TriggerContact.h"

#include <vector>

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"

namespace Engine {
namespace {

void Deliver(TriggerPhase phase, Collider& self, Collider& other) {
    if (self.IsDestroyed() || other.IsDestroyed()) return;
    GameObject& object = self.GetGameObject();
    std::vector<Behaviour*> targets = object.GetComponents<Behaviour>();
    // The body's object hears about contacts of colliders on its children too.
    if (const Rigidbody* rigidbody = self.AttachedRigidbody(); rigidbody && &rigidbody->GetGameObject() != &object) {
        for (Behaviour* b : rigidbody->GetGameObject().GetComponents<Behaviour>()) targets.push_back(b);
    }
    WeakRef<Collider> otherRef(&other);
    for (Behaviour* behaviour : targets) {
        if (!otherRef.GetLive()) return;
        if (!behaviour->IsActiveAndEnabled()) continue;
        switch (phase) {
        case TriggerPhase::Enter: SafeCall(*behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(other); }); break;
        case TriggerPhase::Stay: SafeCall(*behaviour, "OnTriggerStay", [&] { behaviour->OnTriggerStay(other); }); break;
        case TriggerPhase::Exit: SafeCall(*behaviour, "OnTriggerExit", [&] { behaviour->OnTriggerExit(other); }); break;
        }
    }
}

} // namespace

void DeliverTriggerContacts(std::span<const TriggerContact> contacts) {
    for (const TriggerContact& contact : contacts) {
        Collider* a = contact.A.Get();
        Collider* b = contact.B.Get();
        if (!a || !b) continue;
        Deliver(contact.Phase, *a, *b);
        Deliver(contact.Phase, *b, *a);
    }
}

} // namespace Engine
