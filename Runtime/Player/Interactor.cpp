/*
 * Finds what the player points at and acts on it: activating it, using the selected item on it, or
 * telling it about hover. Every path builds a ray from the camera, lets TryRaycast choose the
 * nearest collider that counts, and then resolves a role on that collider or its parents. Screen
 * taps take two steps: a target is captured first, and TryCompleteWorldTap later checks that the
 * ray still reaches it before acting. Hover is the state kept between calls, and it is cleared
 * when the component is disabled.
 */
#include "Runtime/Player/Interactor.h"

#include <algorithm>
#include <typeinfo>

#include <glm/geometric.hpp>

#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Interactable/Base/IHoverable.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Interactable/Base/InteractableProxy.h"
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Plants/Core/BasePlant.h"

namespace Runtime::Player {

namespace {

using Interactable::Base::InteractableProxy;

// Every layer but the engine's ignore-ray-cast layer.
constexpr std::uint32_t InteractionMask = ~(1u << 2);

// The contract on the collider's object, directly or through a proxy there, then up the
// parent chain the same way: first match wins.
template <class T, class FromProxy>
T* Resolve(Engine::Collider& collider, FromProxy fromProxy) {
    Engine::GameObject& own = collider.GetGameObject();
    if (T* direct = own.GetComponent<T>()) return direct;
    for (InteractableProxy* proxy : own.GetComponents<InteractableProxy>()) {
        if (T* forwarded = fromProxy(*proxy)) return forwarded;
    }
    // Parents are walked twice, so a direct component on a distant ancestor wins over a proxy on
    // the nearest parent.
    for (Engine::GameObject* go = own.Parent(); go; go = go->Parent()) {
        if (T* direct = go->GetComponent<T>()) return direct;
    }
    for (Engine::GameObject* go = own.Parent(); go; go = go->Parent()) {
        for (InteractableProxy* proxy : go->GetComponents<InteractableProxy>()) {
            if (T* forwarded = fromProxy(*proxy)) return forwarded;
        }
    }
    return nullptr;
}

Interactable::Base::IInteractable* ProxyInteractable(InteractableProxy& proxy) {
    Interactable::Base::IInteractable* found = nullptr;
    return proxy.TryGetInteractable(found) ? found : nullptr;
}

Interactable::Base::IItemUseTarget* ProxyItemUseTarget(InteractableProxy& proxy) {
    Interactable::Base::IItemUseTarget* found = nullptr;
    return proxy.TryGetItemUseTarget(found) ? found : nullptr;
}

// Exactly the lane-mower item, not a subclass.
bool IsMowerSelected(const ::Runtime::Inventory::InventorySlot& slot) {
    const auto* item = slot.Stack().Item();
    // The null test must come before typeid, which throws when given a dereferenced null pointer.
    return !slot.IsEmpty() && item && typeid(*item) == typeid(Config::Inventory::Item::GrassCutterInventoryItemConfig);
}

} // namespace

Interactor::WorldInteractionTarget::WorldInteractionTarget(IItemUseTarget* itemUseTarget, IInteractable* interactable,
                                                           IHoverable* hoverable, Engine::Collider* hitCollider,
                                                           const glm::vec3& localHitPoint)
    : itemUseTarget_(itemUseTarget), interactable_(interactable), hoverable_(hoverable), hitCollider_(hitCollider),
      localHitPoint_(localHitPoint) {}

void Interactor::OnInject(Engine::DI::Container& container) {
    // The camera is looked up by its binding id and may be missing; the ray builders then return
    // false and nothing can be targeted.
    Construct(container.TryResolve<Engine::Camera>(Infrastructure::Services::SceneLoaders::PlayerCameraId));
}

void Interactor::Construct(Engine::Camera* playerCamera) { playerCamera_ = playerCamera; }

void Interactor::Awake() {
    // An inventory assigned beforehand wins over one found on this object.
    if (!inventory) inventory = GetComponent<::Runtime::Inventory::Inventory>();
    inventoryRef_ = inventory;
}

void Interactor::OnDisable() { ClearHover(); }

::Runtime::Inventory::Inventory* Interactor::Inventory() const {
    // Covers calls made before Awake has filled the weak reference.
    if (!inventoryRef_.Get() && inventory) return inventory;
    return inventoryRef_.GetLive();
}

Engine::Camera* Interactor::PlayerCamera() const { return playerCamera_.GetLive(); }

// --- rays -----------------------------------------------------------------------------

bool Interactor::TryCreateForwardRay(Engine::Ray& ray) const {
    Engine::Camera* camera = PlayerCamera();
    if (!camera) return false;
    const Engine::Transform& view = camera->GetTransform();
    const glm::vec3 forward = view.Forward();
    const float length = glm::length(forward);
    // A degenerate view direction becomes zero instead of being divided by a length near zero.
    ray = Engine::Ray(view.Position(), length > 1e-5f ? forward / length : glm::vec3(0.0f));
    return true;
}

bool Interactor::TryCreateScreenRay(const glm::vec2& screenPosition, Engine::Ray& ray) const {
    Engine::Camera* camera = PlayerCamera();
    if (!camera) return false;
    ray = camera->ScreenPointToRay(glm::vec3(screenPosition, 0.0f));
    return true;
}

bool Interactor::TryGetSelectedSlot(::Runtime::Inventory::InventorySlot& slot) const {
    ::Runtime::Inventory::Inventory* items = Inventory();
    return items && items->TryGetSelectedSlot(slot);
}

// Used where one ray has to serve both roles; the action itself then applies its own shorter or
// equal distance.
float Interactor::TargetReach() const { return std::max(InteractDistance, UseDistance); }

bool Interactor::IsOwnCollider(const Engine::Collider& collider) const {
    return collider.GetTransform().IsChildOf(GetTransform());
}

// Decides whether a trigger volume stops the ray. It does if its own object, or a proxy there, can
// be activated or accepts the selected item; otherwise the ray passes through. Parents are not
// searched, unlike in Resolve.
bool Interactor::IsActionTrigger(Engine::Collider& collider) {
    Engine::GameObject& own = collider.GetGameObject();
    const auto proxies = own.GetComponents<InteractableProxy>();
    if (own.GetComponent<IInteractable>()) return true;
    for (InteractableProxy* proxy : proxies) {
        if (ProxyInteractable(*proxy)) return true;
    }
    IItemUseTarget* useTarget = own.GetComponent<IItemUseTarget>();
    // The first proxy that yields a use target ends the search, and none is asked when the object
    // has its own.
    for (auto it = proxies.begin(); !useTarget && it != proxies.end(); ++it) useTarget = ProxyItemUseTarget(**it);
    if (!useTarget) return false;
    ::Runtime::Inventory::InventorySlot slot;
    return TryGetSelectedSlot(slot) && !slot.IsEmpty() && useTarget->CanUseItem(*this, slot);
}

// Returns the nearest collider that counts, whether or not it offers a role, so a solid wall hides
// what is behind it. On success the hit's collider is not null, and the callers dereference it
// without a check.
bool Interactor::TryRaycast(const Engine::Ray& ray, float distance, Engine::RaycastHit& hit) {
    ::Runtime::Inventory::InventorySlot slot;
    const bool skipPlants = TryGetSelectedSlot(slot) && IsMowerSelected(slot);

    std::span<Engine::RaycastHit> hits(raycastHits_);
    std::vector<Engine::RaycastHit> overflow;
    const int count = Engine::Physics::RaycastNonAlloc(ray, hits, distance, InteractionMask,
                                                       Engine::QueryTriggerInteraction::Collide);
    // A full buffer cannot be told from a truncated one, so an exact fit also takes this path.
    if (count >= RaycastBufferSize) {
        // The buffer filled: ask again without a limit so no hit is lost.
        overflow = Engine::Physics::RaycastAll(ray, distance, InteractionMask, Engine::QueryTriggerInteraction::Collide);
        // The span now looks into the local vector, which has to live until the best hit is copied
        // out below.
        hits = overflow;
    } else {
        hits = hits.first(static_cast<std::size_t>(std::max(count, 0)));
    }

    const Engine::RaycastHit* best = nullptr;
    for (const Engine::RaycastHit& candidate : hits) {
        Engine::Collider* collider = candidate.Collider;
        if (!collider || IsOwnCollider(*collider)) continue;
        // The cheap distance test runs before the component lookups for triggers and plants. On a
        // tie the earlier hit stays.
        if (best && !(candidate.Distance < best->Distance)) continue;
        if (collider->IsTrigger() && !IsActionTrigger(*collider)) continue;
        // A mower marker standing behind or under plants stays reachable.
        if (skipPlants && IsPlantCollider(*collider)) continue;
        best = &candidate;
    }
    if (!best) return false;
    hit = *best;
    return true;
}

bool Interactor::IsPlantCollider(const Engine::Collider& collider) {
    // A defender on the collider's object or up its parent chain.
    return collider.GetComponentInParent<Plants::Core::BasePlant>(true) != nullptr;
}

bool Interactor::TryGetInteractable(Engine::Collider& collider, IInteractable*& interactable) {
    interactable = Resolve<IInteractable>(collider, ProxyInteractable);
    return interactable != nullptr;
}

bool Interactor::TryGetItemUseTarget(Engine::Collider& collider, IItemUseTarget*& itemUseTarget) {
    itemUseTarget = Resolve<IItemUseTarget>(collider, ProxyItemUseTarget);
    return itemUseTarget != nullptr;
}

// Takes the nearest hoverable from the collider's object upwards; proxies are not consulted here.
bool Interactor::TryGetHoverable(Engine::Collider& collider, IHoverable*& hoverable) {
    hoverable = nullptr;
    for (Engine::GameObject* go = &collider.GetGameObject(); go && !hoverable; go = go->Parent()) {
        hoverable = go->GetComponent<IHoverable>();
    }
    return hoverable != nullptr;
}

// True when the ray's first hit resolves to either role of the wanted target; one match is enough.
// The longer reach is used, so a true result does not yet mean the target is close enough to act
// on.
bool Interactor::RayHitsTarget(const Engine::Ray& ray, const WorldInteractionTarget& target) {
    Engine::RaycastHit hit;
    if (!TryRaycast(ray, TargetReach(), hit)) return false;
    if (IInteractable* wanted = target.Interactable()) {
        IInteractable* found = nullptr;
        if (TryGetInteractable(*hit.Collider, found) && found == wanted) return true;
    }
    if (IItemUseTarget* wanted = target.ItemUseTarget()) {
        IItemUseTarget* found = nullptr;
        if (TryGetItemUseTarget(*hit.Collider, found) && found == wanted) return true;
    }
    return false;
}

// --- activation and use ---------------------------------------------------------------

bool Interactor::TryInteract() {
    Engine::Ray ray;
    return TryCreateForwardRay(ray) && TryInteract(ray);
}

bool Interactor::TryInteract(const Engine::Ray& ray) { return TryInteract(ray, nullptr); }

// A null required target accepts whatever is hit. Otherwise the resolved object must be that very
// one, so a tap cannot activate something that moved in front.
bool Interactor::TryInteract(const Engine::Ray& ray, IInteractable* requiredTarget) {
    Engine::RaycastHit hit;
    if (!TryRaycast(ray, InteractDistance, hit)) return false;
    IInteractable* interactable = nullptr;
    if (!TryGetInteractable(*hit.Collider, interactable)) return false;
    if (requiredTarget && requiredTarget != interactable) return false;
    if (interactable->TryInteract(*this)) return true;
    // Only a target that was reached and refused makes the error sound; a miss or a mismatch stays
    // silent.
    Audio::GameAudio::Play("ui_error", glm::vec3(0.0f), 1.0f);
    return false;
}

bool Interactor::TryUseSelectedItem() {
    Engine::Ray ray;
    return TryCreateForwardRay(ray) && TryUseSelectedItem(ray);
}

bool Interactor::TryUseSelectedItem(const Engine::Ray& ray) { return TryUseSelectedItem(ray, nullptr); }

// Same pattern as TryInteract, but limited by UseDistance, dependent on a selected slot, and
// silent on refusal.
bool Interactor::TryUseSelectedItem(const Engine::Ray& ray, IItemUseTarget* requiredTarget) {
    ::Runtime::Inventory::InventorySlot slot;
    if (!TryGetSelectedSlot(slot)) return false;
    Engine::RaycastHit hit;
    if (!TryRaycast(ray, UseDistance, hit)) return false;
    IItemUseTarget* target = nullptr;
    if (!TryGetItemUseTarget(*hit.Collider, target)) return false;
    if (requiredTarget && requiredTarget != target) return false;
    return target->TryUseItem(*this, slot);
}

bool Interactor::TryInteractAtScreenPosition(const glm::vec2& screenPosition) {
    Engine::Ray ray;
    return TryCreateScreenRay(screenPosition, ray) && TryInteract(ray);
}

bool Interactor::TryInteractAtScreenPosition(const glm::vec2& screenPosition,
                                             const WorldInteractionTarget& requiredTarget) {
    IInteractable* required = requiredTarget.Interactable();
    // Null would mean any target in the call below, so a target without this role has to stop
    // here.
    if (!required) return false;
    Engine::Ray ray;
    return TryCreateScreenRay(screenPosition, ray) && TryInteract(ray, required);
}

bool Interactor::TryUseSelectedItemAtScreenPosition(const glm::vec2& screenPosition) {
    Engine::Ray ray;
    return TryCreateScreenRay(screenPosition, ray) && TryUseSelectedItem(ray);
}

bool Interactor::TryUseSelectedItemAtScreenPosition(const glm::vec2& screenPosition,
                                                    const WorldInteractionTarget& requiredTarget) {
    IItemUseTarget* required = requiredTarget.ItemUseTarget();
    // Stops here for the same reason: passing null on would lift the restriction.
    if (!required) return false;
    Engine::Ray ray;
    return TryCreateScreenRay(screenPosition, ray) && TryUseSelectedItem(ray, required);
}

// Repeats the checks of TryUseSelectedItem along the forward ray, but only asks the target and
// changes nothing itself.
bool Interactor::CanUseSelectedItem() {
    ::Runtime::Inventory::InventorySlot slot;
    if (!TryGetSelectedSlot(slot)) return false;
    Engine::Ray ray;
    Engine::RaycastHit hit;
    if (!TryCreateForwardRay(ray) || !TryRaycast(ray, UseDistance, hit)) return false;
    IItemUseTarget* target = nullptr;
    return TryGetItemUseTarget(*hit.Collider, target) && target->CanUseItem(*this, slot);
}

// --- hover ----------------------------------------------------------------------------

void Interactor::UpdateHover() {
    // Stays null when the ray misses or the hit has no hoverable, which ends the current hover
    // below.
    IHoverable* next = nullptr;
    Engine::Ray ray;
    Engine::RaycastHit hit;
    if (TryCreateForwardRay(ray) && TryRaycast(ray, UseDistance, hit)) TryGetHoverable(*hit.Collider, next);

    IHoverable* current = currentHover_.Get();
    if (next != current) {
        // Emptied before the exit callback, so a nested ClearHover finds nothing and sends no
        // second exit. The new reference is likewise stored before its enter callback.
        currentHover_ = RoleRef<IHoverable>();
        if (current) current->OnHoverExit(*this);
        currentHover_ = RoleRef<IHoverable>(next);
        if (next) next->OnHoverEnter(*this);
    } else if (current) {
        // Sent only while the target is unchanged; the call that enters a target does not also
        // send a stay.
        current->OnHoverStay(*this);
    }
}

void Interactor::ClearHover() {
    IHoverable* current = currentHover_.Get();
    // Emptied first for the same reason as in UpdateHover.
    currentHover_ = RoleRef<IHoverable>();
    if (current) current->OnHoverExit(*this);
}

// --- screen targets and taps ----------------------------------------------------------

bool Interactor::TryGetWorldInteractionTargetAtScreenPosition(const glm::vec2& screenPosition,
                                                              WorldInteractionTarget& target) {
    // Reset first, so a failed ray leaves no stale target with the caller.
    target = WorldInteractionTarget();
    Engine::Ray ray;
    Engine::RaycastHit hit;
    if (!TryCreateScreenRay(screenPosition, ray) || !TryRaycast(ray, TargetReach(), hit)) return false;
    Engine::Collider& collider = *hit.Collider;
    IItemUseTarget* useTarget = nullptr;
    IInteractable* interactable = nullptr;
    IHoverable* hoverable = nullptr;
    TryGetItemUseTarget(collider, useTarget);
    TryGetInteractable(collider, interactable);
    TryGetHoverable(collider, hoverable);
    // The hit point is stored in the collider's local space, so it follows the object if it moves
    // between press and release.
    target = WorldInteractionTarget(useTarget, interactable, hoverable, &collider,
                                    collider.GetTransform().InverseTransformPoint(hit.Point));
    return target.HasAnyTarget();
}

bool Interactor::TryGetFocusedTarget(WorldInteractionTarget& target) {
    Engine::Camera* camera = PlayerCamera();
    if (!camera) {
        target = WorldInteractionTarget();
        return false;
    }
    const Engine::Rect rect = camera->PixelRect();
    // A view at 0, 0 of size 1920 by 1080 gives 960, 540. The rectangle's offset matters when the
    // camera covers only part of the screen.
    const glm::vec2 centre(rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f);
    if (!TryGetWorldInteractionTargetAtScreenPosition(centre, target)) return false;
    // A planted defender refuses its pickup for as long as it lives: offering it would
    // only ever end in the error sound.
    const auto* pickup = dynamic_cast<const Interactable::Items::Plants::PlantPickup*>(target.Interactable());
    // The target was found with the longer reach, so the ray is cast again with InteractDistance.
    // If the interactable is too far away or refused, the item use below may still qualify.
    if (target.Interactable() && !(pickup && !pickup->PickupAllowed)) {
        Engine::Ray ray;
        Engine::RaycastHit hit;
        if (TryCreateScreenRay(centre, ray) && TryRaycast(ray, InteractDistance, hit)) return true;
    }
    // A false result can leave the target filled in, so callers must go by the return value.
    if (target.ItemUseTarget()) return CanUseSelectedItem();
    return false;
}

bool Interactor::TryActivateFocusedTarget() {
    WorldInteractionTarget target;
    if (!TryGetFocusedTarget(target)) return false;
    // The camera is present here, because TryGetFocusedTarget fails without one.
    const Engine::Rect rect = PlayerCamera()->PixelRect();
    return TryCompleteWorldTap(glm::vec2(rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f), target);
}

// Finishes a tap on a target captured earlier. The ray through the given position must still reach
// that target, or the position must lie near the captured point and a ray through that point must
// reach it.
bool Interactor::TryCompleteWorldTap(const glm::vec2& screenPosition, const WorldInteractionTarget& target) {
    Engine::Collider* collider = target.HitCollider();
    // The collider may have been switched off since the target was captured.
    if (!collider || !collider->IsActiveAndEnabled()) return false;
    Engine::Camera* camera = PlayerCamera();
    Engine::Ray ray;
    if (!camera || !TryCreateScreenRay(screenPosition, ray)) return false;

    if (!RayHitsTarget(ray, target)) {
        // The finger may have drifted off a small or moving target: accept the release
        // near where the pressed point now shows on screen.
        const glm::vec3 world = collider->GetTransform().TransformPoint(target.LocalHitPoint());
        const glm::vec3 projected = camera->WorldToScreenPoint(world);
        // A point behind the camera has no meaningful screen position to compare with.
        if (projected.z <= 0.0f) return false;
        // The tolerance scales with the shorter side of the view, 1080 pixels for 1920 by 1080, so
        // it is the same in both orientations.
        const float slop = TapSlopFraction * static_cast<float>(std::min(camera->PixelWidth(), camera->PixelHeight()));
        const glm::vec2 offset = glm::vec2(projected) - screenPosition;
        // Squared lengths are compared, which avoids a square root.
        if (glm::dot(offset, offset) > slop * slop) return false;
        // The ray is replaced by one through the captured point, and the actions below use it. It
        // must still hit the target, so something that has moved in front makes the tap fail.
        if (!TryCreateScreenRay(glm::vec2(projected), ray) || !RayHitsTarget(ray, target)) return false;
    }

    // Using the item comes first. If the target refuses it or is out of reach, the tap falls back
    // to plain activation.
    if (IItemUseTarget* useTarget = target.ItemUseTarget()) {
        if (TryUseSelectedItem(ray, useTarget)) return true;
    }
    if (IInteractable* interactable = target.Interactable()) return TryInteract(ray, interactable);
    return false;
}

} // namespace Runtime::Player
