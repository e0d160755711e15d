#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"

namespace Engine::UI {

class BaseRaycaster;

// One UI hit of a ray cast, front to back in a result list.
struct RaycastResult {
    WeakRef<GameObject> Object;
    const BaseRaycaster* Module = nullptr;
    float Distance = 0.0f;
    int Index = 0;
    // Drawing order inside its canvas; higher is in front.
    int Depth = 0;
    int SortingOrder = 0;
    glm::vec2 ScreenPosition{0.0f};
    glm::vec3 WorldPosition{0.0f};
    glm::vec3 WorldNormal{0.0f};

    GameObject* GetGameObject() const { return Object.GetLive(); }
    bool IsValid() const { return Module != nullptr && Object.GetLive() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

} // namespace Engine::UI
