#pragma once
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Camera;
class Collider;
} // namespace Engine
namespace Runtime::Interactable::Base {
class IHoverable;
class IInteractable;
class IItemUseTarget;
} // namespace Runtime::Interactable::Base
namespace Runtime::Inventory {
class Inventory;
class InventorySlot;
} // namespace Runtime::Inventory

namespace Runtime::Player {

// Everything the player does to the world goes through here: rays from the player
// camera resolve what they hit into something to activate, something the selected item
// can be used on, and something that reacts to being looked at.
class Interactor final : public Engine::Behaviour {
public:
    using IInteractable = Interactable::Base::IInteractable;
    using IItemUseTarget = Interactable::Base::IItemUseTarget;
    using IHoverable = Interactable::Base::IHoverable;

    // A role held weakly: it reads as none once the component behind it is destroyed.
    template <class T>
    class RoleRef {
    public:
        RoleRef() = default;
        RoleRef(T* role) : role_(role), owner_(dynamic_cast<Engine::Component*>(role)) {}
        T* Get() const { return role_ && owner_.GetLive() ? role_ : nullptr; }

    private:
        T* role_ = nullptr;
        Engine::WeakRef<Engine::Component> owner_;
    };

    // What a point of the screen offers; each role may be empty.
    class WorldInteractionTarget {
    public:
        WorldInteractionTarget() = default;
        WorldInteractionTarget(IItemUseTarget* itemUseTarget, IInteractable* interactable, IHoverable* hoverable,
                               Engine::Collider* hitCollider, const glm::vec3& localHitPoint);

        IItemUseTarget* ItemUseTarget() const { return itemUseTarget_.Get(); }
        IInteractable* Interactable() const { return interactable_.Get(); }
        IHoverable* Hoverable() const { return hoverable_.Get(); }
        // The collider that was hit; null once destroyed.
        Engine::Collider* HitCollider() const { return hitCollider_.GetLive(); }
        // The hit point in the hit collider's local space.
        const glm::vec3& LocalHitPoint() const { return localHitPoint_; }
        bool HasAnyTarget() const { return ItemUseTarget() || Interactable() || Hoverable(); }

    private:
        RoleRef<IItemUseTarget> itemUseTarget_;
        RoleRef<IInteractable> interactable_;
        RoleRef<IHoverable> hoverable_;
        Engine::WeakRef<Engine::Collider> hitCollider_;
        glm::vec3 localHitPoint_{0.0f};
    };

    static constexpr int RaycastBufferSize = 16;
    // Share of the camera's short side a finger may drift between press and release.
    static constexpr float TapSlopFraction = 0.045f;

    // Set by the scene builder.
    float InteractDistance = 3.0f;
    float UseDistance = 5.0f;
    // Taken from the same object when it wakes, when left unset.
    ::Runtime::Inventory::Inventory* inventory = nullptr;

    void OnInject(Engine::DI::Container& container) override;
    void Construct(Engine::Camera* playerCamera);
    void Awake() override;
    void OnDisable() override;

    // The player's inventory; null once destroyed.
    ::Runtime::Inventory::Inventory* Inventory() const;
    Engine::Camera* PlayerCamera() const;
    IHoverable* CurrentHover() const { return currentHover_.Get(); }

    // Along the camera's forward ray.
    bool TryInteract();
    bool TryUseSelectedItem();
    // What the screen centre offers now: an interactable within reach, or an item-use
    // target that accepts the selected item. A hoverable alone is no focus.
    bool TryGetFocusedTarget(WorldInteractionTarget& target);
    bool TryActivateFocusedTarget();
    // The two halves of a touch tap.
    bool TryGetWorldInteractionTargetAtScreenPosition(const glm::vec2& screenPosition, WorldInteractionTarget& target);
    bool TryCompleteWorldTap(const glm::vec2& screenPosition, const WorldInteractionTarget& target);

    void UpdateHover();
    void ClearHover();

    bool TryInteract(const Engine::Ray& ray);
    bool TryInteract(const Engine::Ray& ray, IInteractable* requiredTarget);
    bool TryUseSelectedItem(const Engine::Ray& ray);
    bool TryUseSelectedItem(const Engine::Ray& ray, IItemUseTarget* requiredTarget);
    bool TryInteractAtScreenPosition(const glm::vec2& screenPosition);
    bool TryInteractAtScreenPosition(const glm::vec2& screenPosition, const WorldInteractionTarget& requiredTarget);
    bool TryUseSelectedItemAtScreenPosition(const glm::vec2& screenPosition);
    bool TryUseSelectedItemAtScreenPosition(const glm::vec2& screenPosition,
                                            const WorldInteractionTarget& requiredTarget);

private:
    bool TryCreateForwardRay(Engine::Ray& ray) const;
    bool TryCreateScreenRay(const glm::vec2& screenPosition, Engine::Ray& ray) const;
    bool TryRaycast(const Engine::Ray& ray, float distance, Engine::RaycastHit& hit);
    bool RayHitsTarget(const Engine::Ray& ray, const WorldInteractionTarget& target);
    bool CanUseSelectedItem();
    bool IsOwnCollider(const Engine::Collider& collider) const;
    bool IsActionTrigger(Engine::Collider& collider);
    bool TryGetSelectedSlot(::Runtime::Inventory::InventorySlot& slot) const;
    float TargetReach() const;

    static bool TryGetInteractable(Engine::Collider& collider, IInteractable*& interactable);
    static bool TryGetItemUseTarget(Engine::Collider& collider, IItemUseTarget*& itemUseTarget);
    static bool TryGetHoverable(Engine::Collider& collider, IHoverable*& hoverable);
    static bool IsPlantCollider(const Engine::Collider& collider);

    Engine::WeakRef<Engine::Camera> playerCamera_;
    Engine::WeakRef<::Runtime::Inventory::Inventory> inventoryRef_;
    RoleRef<IHoverable> currentHover_;
    std::array<Engine::RaycastHit, RaycastBufferSize> raycastHits_{};
};

} // namespace Runtime::Player
