#include "Engine/Physics/TriggerContact.h"

#include <vector>

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"

namespace Engine {
namespace {

// Who hears a contact, kept between contacts so delivering allocates nothing once grown.
// A delivery appends its listeners and cuts the list back when done; a handler that
// causes another delivery works above it.
thread_local std::vector<Behaviour*> listeners;

void AddListeners(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.push_back(behaviour);
    }
}

void Deliver(TriggerPhase phase, Collider& self, Collider& other) {
    if (self.IsDestroyed() || other.IsDestroyed()) return;
    GameObject& object = self.GetGameObject();
    const std::size_t begin = listeners.size();
    struct CutBack {
        std::size_t To;
        ~CutBack() { listeners.resize(To); }
    } cutBack{begin};
    AddListeners(object);
    // The body's object hears about contacts of colliders on its children too.
    if (const Rigidbody* rigidbody = self.AttachedRigidbody(); rigidbody && &rigidbody->GetGameObject() != &object) {
        AddListeners(rigidbody->GetGameObject());
    }
    const std::size_t end = listeners.size();
    WeakRef<Collider> otherRef(&other);
    for (std::size_t i = begin; i < end; ++i) {
        Behaviour* behaviour = listeners[i];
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
