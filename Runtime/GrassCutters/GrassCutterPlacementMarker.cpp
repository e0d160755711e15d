/*
 * Links a consumed mower to item use and to the placement ghosts. While enabled, the marker is
 * registered with the visualization service and asks it for a refresh whenever its mower changes
 * state. Using an item goes from TryUseItem to the placement service, which takes the item and
 * calls back into TryInstall to revive the mower at this marker's pose. Registration needs both
 * the injected services and an enabled marker, so Construct and OnEnable each try it.
 */
#include "Runtime/GrassCutters/GrassCutterPlacementMarker.h"

#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Placement/IPlacementVisualizationService.h"
#include "Runtime/Player/Interactor.h"

namespace Runtime::GrassCutters {

void GrassCutterPlacementMarker::Construct(GrassCutterPlacementService* placementService,
                                           Placement::IPlacementVisualizationService* visualizationService) {
    placementService_ = &Engine::RequireNotNull(placementService, "placementService");
    visualizationService_ = &Engine::RequireNotNull(visualizationService, "visualizationService");
    SubscribeCutter();
    // If OnEnable ran before the services arrived, its Register call did nothing, so it is made up
    // for here.
    if (IsActiveAndEnabled()) Register();
}

void GrassCutterPlacementMarker::Awake() {
    if (PlacementPoint == nullptr) PlacementPoint = &GetTransform();
    SetPlacementVisual(Placement::PlacementVisualState::Hidden);
}

void GrassCutterPlacementMarker::OnEnable() { Register(); }
void GrassCutterPlacementMarker::OnDisable() { Unregister(); }

// The subscription's callback captures this, so it must end before the marker is gone.
void GrassCutterPlacementMarker::OnDestroy() {
    Unregister();
    cutterSubscription_.Reset();
}

// The flag makes registration happen once, whichever of Construct and OnEnable comes first, and
// lets OnDisable followed by OnDestroy unregister only once.
void GrassCutterPlacementMarker::Register() {
    if (visualizationService_ == nullptr || registered_) return;
    registered_ = true;
    visualizationService_->Register(this);
}

void GrassCutterPlacementMarker::Unregister() {
    if (visualizationService_ == nullptr || !registered_) return;
    registered_ = false;
    visualizationService_->Unregister(this);
}

void GrassCutterPlacementMarker::SubscribeCutter() {
    // A second Construct with the same mower keeps the existing subscription.
    if (Cutter == nullptr || subscribedCutter_.Get() == Cutter) return;
    subscribedCutter_ = Engine::WeakRef<GrassCutter>(Cutter);
    cutterSubscription_ = Cutter->StateChanged.Add([this](GrassCutter&) {
        // A disabled marker ignores state changes, as it is not registered then.
        if (visualizationService_ && registered_) visualizationService_->Refresh(this);
    });
}

bool GrassCutterPlacementMarker::IsAvailable() const { return Cutter != nullptr && Cutter->IsConsumed(); }

// Falls back to the marker's own transform, which also covers calls made before Awake fills
// PlacementPoint.
glm::vec3 GrassCutterPlacementMarker::Position() const {
    return (PlacementPoint ? *PlacementPoint : GetTransform()).Position();
}

glm::quat GrassCutterPlacementMarker::Rotation() const {
    return (PlacementPoint ? *PlacementPoint : GetTransform()).Rotation();
}

bool GrassCutterPlacementMarker::CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    // The empty check must come before the stack's item is read below.
    if (!IsAvailable() || interactor.Inventory() == nullptr || selectedSlot.IsEmpty()) return false;
    const auto* item = selectedSlot.Stack().Item();
    // The item must be of exactly this config type and also be the one the placement service
    // accepts.
    return Config::Inventory::Item::IsExactly<Config::Inventory::Item::GrassCutterInventoryItemConfig>(item) &&
           placementService_ != nullptr && placementService_->Supports(item);
}

bool GrassCutterPlacementMarker::TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    if (!CanUseItem(interactor, selectedSlot)) return false;
    // CanUseItem has already ruled out a missing placement service and a missing inventory.
    return placementService_->TryPlace(this, selectedSlot.Stack().Item(), interactor.Inventory());
}

bool GrassCutterPlacementMarker::SupportsPlacement(const Config::Inventory::Item::InventoryItemConfig* item) const {
    return placementService_ != nullptr && placementService_->Supports(item);
}

bool GrassCutterPlacementMarker::IsPlacementAvailable(const Config::Inventory::Item::InventoryItemConfig* item) const {
    return IsAvailable() && SupportsPlacement(item);
}

void GrassCutterPlacementMarker::SetPlacementVisual(Placement::PlacementVisualState state) {
    state_ = state;
    // At most one ghost is on at a time, and Hidden switches both off.
    if (AvailableVisual) AvailableVisual->SetActive(state == Placement::PlacementVisualState::Available);
    if (UnavailableVisual) UnavailableVisual->SetActive(state == Placement::PlacementVisualState::Unavailable);
}

// Fails while the mower is idle or driving, because Reinstall accepts only a consumed one.
bool GrassCutterPlacementMarker::TryInstall() { return Cutter != nullptr && Cutter->Reinstall(Position(), Rotation()); }

} // namespace Runtime::GrassCutters
