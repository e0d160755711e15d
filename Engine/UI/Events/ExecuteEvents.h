#pragma once
#include <vector>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"

namespace Engine::UI {

// Delivers an event to the handler components of an object. Only active and enabled
// components receive it; a handler that throws is logged and the others still run.
class ExecuteEvents {
public:
    template <class Handler, class F>
    static bool Execute(GameObject* target, F&& call) {
        if (!target || target->IsDestroyed()) return false;
        std::vector<std::pair<Component*, Handler*>> handlers;
        for (const auto& component : target->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<Handler*>(component.get())) handlers.emplace_back(component.get(), handler);
        }
        for (const auto& entry : handlers) {
            if (entry.first->IsDestroyed()) continue;
            Handler* handler = entry.second;
            SafeCall(*entry.first, "UI event handler", [&] { call(*handler); });
        }
        return !handlers.empty();
    }

    template <class Handler>
    static bool CanHandleEvent(const GameObject* target) {
        if (!target || target->IsDestroyed()) return false;
        for (const auto& component : target->Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return true;
        }
        return false;
    }

    // The object itself or the nearest parent with a handler.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* go = root; go; go = go->Parent()) {
            if (CanHandleEvent<Handler>(go)) return go;
        }
        return nullptr;
    }

    // Delivers to the nearest handler up the hierarchy; returns the object that took it.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, F&& call) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (!target) return nullptr;
        Execute<Handler>(target, std::forward<F>(call));
        return target;
    }
};

} // namespace Engine::UI
