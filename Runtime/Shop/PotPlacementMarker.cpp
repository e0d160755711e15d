/*
 * Ties one fixed spot in the scene to pot placement and to the ghost display. The visualization
 * service is told when the marker comes and goes and when its occupancy changes, and the marker
 * switches its two ghost objects to the state it is given. Using an item here checks the slot and
 * then hands the work to the placement service, which marks the spot occupied through SetOccupied.
 */
#include "Runtime/Shop/PotPlacementMarker.h"

#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Placement/IPlacementVisualizationService.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Shop/PotPlacementService.h"

namespace Runtime::Shop {

using Config::Inventory::Item::PlaceablePotItemConfig;

void PotPlacementMarker::Construct(PotPlacementService* placementService,
                                   Placement::IPlacementVisualizationService* visualizationService) {
    placementService_ = &Engine::RequireNotNull(placementService, "placementService");
    visualizationService_ = &Engine::RequireNotNull(visualizationService, "visualizationService");
    // OnEnable may have run before the service was known, in which case Register returned without
    // doing anything; this call catches up.
    if (IsActiveAndEnabled()) Register();
}

void PotPlacementMarker::Awake() {
    // Position and Rotation have the same fallback, so they also work before Awake.
    if (PlacementPoint == nullptr) PlacementPoint = &GetTransform();
    SetPlacementVisual(Placement::PlacementVisualState::Hidden);
}

void PotPlacementMarker::OnEnable() { Register(); }
void PotPlacementMarker::OnDisable() { Unregister(); }
void PotPlacementMarker::OnDestroy() { Unregister(); }

void PotPlacementMarker::Register() {
    // The flag keeps calls paired: Construct and OnEnable may both get here, as may OnDisable and
    // OnDestroy in Unregister, yet the service hears of each change once.
    if (visualizationService_ == nullptr || registered_) return;
    registered_ = true;
    visualizationService_->Register(this);
}

void PotPlacementMarker::Unregister() {
    if (visualizationService_ == nullptr || !registered_) return;
    registered_ = false;
    visualizationService_->Unregister(this);
}

void PotPlacementMarker::SetOccupied(bool occupied) {
    occupied_ = occupied;
    if (visualizationService_ != nullptr) visualizationService_->Refresh(this);
}

glm::vec3 PotPlacementMarker::Position() const {
    return (PlacementPoint ? *PlacementPoint : GetTransform()).Position();
}

glm::quat PotPlacementMarker::Rotation() const {
    return (PlacementPoint ? *PlacementPoint : GetTransform()).Rotation();
}

bool PotPlacementMarker::CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    if (occupied_ || interactor.Inventory() == nullptr || selectedSlot.IsEmpty()) return false;
    return SupportsPlacement(selectedSlot.Stack().Item());
}

bool PotPlacementMarker::TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    if (!CanUseItem(interactor, selectedSlot) || placementService_ == nullptr) return false;
    // The cast relies on CanUseItem, which has already refused an empty slot and an item of
    // another type.
    return placementService_->TryPlace(
        this, static_cast<const PlaceablePotItemConfig*>(selectedSlot.Stack().Item()), interactor.Inventory());
}

bool PotPlacementMarker::SupportsPlacement(const Config::Inventory::Item::InventoryItemConfig* item) const {
    // The type test must stay first, since it guards the cast on its right. Occupancy is left out
    // here and added by IsPlacementAvailable.
    return Config::Inventory::Item::IsExactly<PlaceablePotItemConfig>(item) &&
           static_cast<const PlaceablePotItemConfig*>(item)->PotTemplate != nullptr;
}

bool PotPlacementMarker::IsPlacementAvailable(const Config::Inventory::Item::InventoryItemConfig* item) const {
    return !occupied_ && SupportsPlacement(item);
}

void PotPlacementMarker::SetPlacementVisual(Placement::PlacementVisualState state) {
    state_ = state;
    // Hidden matches neither comparison, so it turns both ghosts off.
    if (AvailableVisual) AvailableVisual->SetActive(state == Placement::PlacementVisualState::Available);
    if (UnavailableVisual) UnavailableVisual->SetActive(state == Placement::PlacementVisualState::Unavailable);
}

} // namespace Runtime::Shop
