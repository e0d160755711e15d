#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Plants/Core/BasePlant.h"

namespace Runtime::Interactable::Target::PlantPlace {

bool PlantPlace::TryGetPlant(Enemy::Core::IPlantTarget*& plant) {
    plant = nullptr;
    const Engine::Transform* parent = PlantParent ? PlantParent : &GetTransform();
    for (const Engine::Transform* child : parent->Children()) {
        if (!child->GetGameObject().ActiveSelf()) continue;
        if (auto* found = child->GetGameObject().GetComponentInChildren<Plants::Core::BasePlant>()) {
            plant = found;
            return true;
        }
        return false;
    }
    return false;
}

} // namespace Runtime::Interactable::Target::PlantPlace
