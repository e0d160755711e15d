/*
 * Runs one planting spot: it plants from the selected inventory slot, clears with the shovel,
 * tints itself on hover, and saves and restores its content. Occupancy is not a stored flag but is
 * read from the active children of the plant parent, while the current plant, item and quality are
 * remembered beside it for inspection and saving. Planting, removal, death and restoring all
 * change the children and these fields together and then notify the plant field. The item is taken
 * from the inventory only after planting succeeds, and a failed withdrawal undoes the planting.
 */
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Core/IPlantFieldService.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"
#include "Runtime/Interactable/Target/PlantPlace/IPlantPlacementPolicy.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/IPlantAttackPower.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/PlantInspection/IPlantInspectionService.h"

namespace Runtime::Interactable::Target::PlantPlace {
namespace {

using Plants::Core::BasePlant;

constexpr const char* BaseColorProperty = "_BaseColor";
constexpr const char* ColorProperty = "_Color";

// Divides out the parent's scale so the two multiply back to the template's size: template 1 under
// a parent of 2 gives 0.5, and 0.5 times 2 is 1 again. A parent axis within 0.0001 of zero would
// make the quotient explode, so the template's own value is used there.
float ScaleAxis(float templateScale, float parentScale) {
    return std::fabs(parentScale) <= 1e-4f ? templateScale : templateScale / parentScale;
}

} // namespace

PlantPlace::PlantPlace() = default;
PlantPlace::~PlantPlace() = default;

// Quality and inspection services are mandatory because planting and hovering use them without a
// null check. The others may be null and switch off their part: without a factory or policy no
// item can be planted, without the field nothing is registered, and without the save service or
// bus no request or signal goes out.
void PlantPlace::Construct(Enemy::Core::IPlantFieldService* plantField, Factory::ISceneObjectFactory* factory,
                           IPlantPlacementPolicy* placementPolicy,
                           Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                           Inventory::ItemQualityService* qualityService,
                           UI::PlantInspection::IPlantInspectionService* inspectionService,
                           Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    if (qualityService == nullptr) throw Engine::ArgumentNullError("qualityService");
    if (inspectionService == nullptr) throw Engine::ArgumentNullError("inspectionService");
    plantField_ = plantField;
    factory_ = factory;
    placementPolicy_ = placementPolicy;
    saveRequests_ = saveRequests;
    qualityService_ = qualityService;
    inspectionService_ = inspectionService;
    signalBus_ = signalBus;
    // Injection may come after the place was enabled, in which case the earlier attempt found no
    // field and this one has to register it.
    TryRegister();
}

void PlantPlace::Awake() {
    // Without its own parent for plants, the place's highlight or collider would count
    // as a plant: always occupied, destroyed by clearing.
    if (PlantParent == nullptr) {
        Engine::GameObject& parent = GetGameObject().CreateChild(PlantParentName);
        parent.SetLayer(GetGameObject().Layer());
        PlantParent = &parent.GetTransform();
    }
    if (HighlightRenderer == nullptr) HighlightRenderer = GetComponentInChildren<Engine::Renderer>(true);
}

void PlantPlace::OnEnable() { TryRegister(); }

void PlantPlace::Start() { TryRegister(); }

void PlantPlace::OnDisable() {
    if (isRegisteredInField_ && plantField_ != nullptr) plantField_->UnregisterPlace(this);
    // Cleared even when there was no field, so the next enable registers afresh.
    isRegisteredInField_ = false;
    ResetHoverVisual();
}

void PlantPlace::OnDestroy() { Unsubscribe(); }

// Called from injection, enabling, starting and each notification; the flag makes repeats
// harmless, and an inactive place stays out of the field.
void PlantPlace::TryRegister() {
    if (plantField_ == nullptr || isRegisteredInField_ || !IsActiveAndEnabled()) return;
    plantField_->RegisterPlace(this);
    isRegisteredInField_ = true;
}

void PlantPlace::NotifyField() {
    // Registering first means that, for an active place, the field already knows it when the
    // change is reported.
    TryRegister();
    if (plantField_ != nullptr) plantField_->NotifyPlaceChanged(this);
}

Engine::Transform& PlantPlace::PlantRootParent() const { return PlantParent ? *PlantParent : GetTransform(); }

// Looks at the child's own active flag, so a place whose ancestor is switched off still counts as
// occupied. Destroyed children are skipped because they can remain listed for a while after
// Destroy, and the place must read as free right after it is cleared.
Engine::GameObject* PlantPlace::FirstActiveChild() const {
    for (const Engine::Transform* child : PlantRootParent().Children()) {
        if (child->GetGameObject().ActiveSelf() && !child->GetGameObject().IsDestroyed()) return &child->GetGameObject();
    }
    return nullptr;
}

bool PlantPlace::IsOccupied() const { return FirstActiveChild() != nullptr; }

BasePlant* PlantPlace::CurrentPlant() const { return currentPlant_.GetLive(); }

// Prefers the remembered plant if it is alive and active in the scene. Otherwise it searches below
// the first active child, which also finds a plant that did not get there through TryPlant. The
// output is null whenever the result is false.
bool PlantPlace::TryGetPlant(Enemy::Core::IPlantTarget*& plant) {
    plant = nullptr;
    BasePlant* current = currentPlant_.GetLive();
    if (current != nullptr && current->IsAlive() && current->GetGameObject().ActiveInHierarchy()) {
        plant = current;
        return true;
    }
    if (Engine::GameObject* root = FirstActiveChild()) {
        if (BasePlant* found = root->GetComponentInChildren<BasePlant>()) {
            plant = found;
            return true;
        }
    }
    return false;
}

const Config::Inventory::Item::PlantItemConfig* PlantPlace::AsPlantItem(const Inventory::InventorySlot& slot) {
    // A plant item by class or any subclass.
    return dynamic_cast<const PlantItemConfig*>(slot.Stack().Item());
}

bool PlantPlace::IsShovel(const Inventory::InventorySlot& slot) const {
    // The shovel by exact class.
    const auto* item = slot.Stack().Item();
    // The null test must come first, since typeid on a dereferenced null pointer throws. Unlike
    // the cast used for plants, this comparison rejects subclasses of the shovel.
    return item != nullptr && typeid(*item) == typeid(Config::Inventory::Item::ShovelItemConfig);
}

// Changes nothing, so hovering can ask it repeatedly. A shovel needs an occupied place; a plant
// item needs a free one and the policy's consent, and a missing policy counts as refusal.
bool PlantPlace::CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    if (selectedSlot.Stack().Item() == nullptr) return false;
    if (interactor.Inventory() == nullptr) return false;
    if (IsShovel(selectedSlot)) return IsOccupied();
    if (AsPlantItem(selectedSlot) != nullptr) {
        return !IsOccupied() && placementPolicy_ != nullptr && placementPolicy_->IsPlantingAllowed(this);
    }
    return false;
}

bool PlantPlace::TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    if (selectedSlot.Stack().Item() == nullptr) return false;
    // The shovel leaves here: it takes nothing from the inventory, publishes no signal, and its
    // save request is made in TryRemovePlant.
    if (IsShovel(selectedSlot)) return CanUseItem(interactor, selectedSlot) && TryRemovePlant();
    const PlantItemConfig* item = AsPlantItem(selectedSlot);
    if (item == nullptr || !CanUseItem(interactor, selectedSlot)) return false;
    // Planted before the item is taken, so a failed spawn costs the player nothing. The signal and
    // save request wait until both steps have succeeded.
    if (!TryPlant(item, selectedSlot.Stack().Quality())) return false;
    Inventory::Inventory* inventory = interactor.Inventory();
    if (inventory == nullptr || !inventory->TryRemoveFromSelectedSlot(1)) {
        // No plant for free.
        ClearPlant();
        return false;
    }
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::PlantPlacedSignal{this, item, &interactor});
    ResetHoverVisual();
    if (saveRequests_ != nullptr) saveRequests_->RequestSave();
    return true;
}

// Makes every check that can refuse before touching the scene, then spawns, strengthens, places
// and binds the plant. It leaves the inventory alone, which lets RestoreSave use it as well.
bool PlantPlace::TryPlant(const PlantItemConfig* item, ItemQuality quality) {
    if (item == nullptr || item->PlantTemplate == nullptr || IsOccupied() || factory_ == nullptr) return false;
    Engine::Transform& parent = PlantRootParent();
    // Left-overs of earlier plants.
    std::vector<Engine::GameObject*> inactive;
    for (Engine::Transform* child : parent.Children()) {
        if (!child->GetGameObject().ActiveSelf()) inactive.push_back(&child->GetGameObject());
    }
    for (Engine::GameObject* old : inactive) Engine::Destroy(*old);

    // Looked up first: a quality outside the tiers fails before anything is spawned.
    const auto& tier = qualityService_->GetTier(quality);
    const Engine::Template& plantTemplate = *item->PlantTemplate;
    Engine::GameObject* copy = factory_->Spawn(&plantTemplate, parent.Position(), parent.Rotation(), &parent);
    if (copy == nullptr) return false;
    BasePlant* plant = copy->GetComponentInChildren<BasePlant>(true);
    // A template without a plant component is rejected, and its copy destroyed so that it does not
    // occupy the place.
    if (plant == nullptr) {
        Engine::Destroy(*copy);
        return false;
    }
    plant->Put(&parent);

    // The item's modifiers times its quality tier's, once per planting.
    const auto& modifiers = item->StatModifiers;
    // The factors multiply rather than add: an item at 1.5 with a tier at 1.2 gives 1.8 times the
    // health.
    plant->ApplyHealthMultiplier(modifiers.HealthMultiplier * tier.HealthMultiplier);
    for (Plants::Power::IPlantAttackPower* power :
         plant->GetGameObject().GetComponentsInChildren<Plants::Power::IPlantAttackPower>(true)) {
        power->ApplyStatMultipliers(tier.DamageMultiplier * modifiers.DamageMultiplier,
                                    tier.AttackSpeedMultiplier * modifiers.AttackSpeedMultiplier,
                                    tier.RangeMultiplier * modifiers.RangeMultiplier);
    }

    // As large in the world as its template, whatever the parent's scale.
    Engine::Transform& transform = plant->GetTransform();
    // Position, rotation and scale below are local, so they only mean what is intended once the
    // plant hangs directly under this parent.
    if (transform.Parent() != &parent) transform.SetParent(&parent, false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 templateScale = plantTemplate.Prototype().GetTransform().LocalScale();
    const glm::vec3 parentScale = parent.LossyScale();
    transform.SetLocalScale({ScaleAxis(templateScale.x, parentScale.x), ScaleAxis(templateScale.y, parentScale.y),
                             ScaleAxis(templateScale.z, parentScale.z)});

    plant->BindPlantPlace(this);
    Subscribe(*plant);
    for (auto* pickup : plant->GetGameObject().GetComponentsInChildren<Items::Plants::PlantPickup>(true)) {
        pickup->MarkAsPlaced(this);
    }

    // Set before the notification, so a field that queries the place in response gets the new
    // plant.
    currentPlant_ = plant;
    currentPlantItem_ = item;
    currentPlantQuality_ = quality;
    NotifyField();
    return true;
}

// Follows one plant at a time; the previous subscription is dropped first. The handler captures
// this place, which is why OnDestroy must unsubscribe too.
void PlantPlace::Subscribe(BasePlant& plant) {
    Unsubscribe();
    subscribedPlant_ = &plant;
    diedSubscription_ = plant.Died.Add([this](BasePlant& dead) { OnPlantDied(dead); });
}

void PlantPlace::Unsubscribe() {
    diedSubscription_.Reset();
    subscribedPlant_.Reset();
}

// Goes through inactive plants as well, since those are about to be destroyed too. Ending the
// death subscription here keeps a deliberate removal from also running OnPlantDied.
void PlantPlace::UnbindPlants() {
    for (BasePlant* plant : PlantRootParent().GetGameObject().GetComponentsInChildren<BasePlant>(true)) {
        if (plant == subscribedPlant_.Get()) Unsubscribe();
        plant->BindPlantPlace(nullptr);
    }
}

void PlantPlace::DestroyChildren() {
    // Copied first: destroying may free a child at once outside a frame.
    const std::vector<Engine::Transform*> children = PlantRootParent().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) Engine::Destroy((*it)->GetGameObject());
}

void PlantPlace::Forget() {
    currentPlant_.Reset();
    currentPlantItem_ = nullptr;
    currentPlantQuality_ = ItemQuality::Common;
}

// The player's removal: unlike ClearPlant it reports whether there was anything to remove, resets
// the hover display and asks for a checkpoint.
bool PlantPlace::TryRemovePlant() {
    UnbindPlants();
    if (PlantRootParent().ChildCount() == 0) return false;
    DestroyChildren();
    Forget();
    NotifyField();
    ResetHoverVisual();
    // Nothing given back: no item returns and the shovel is not used up.
    if (saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
    return true;
}

// Quiet clearing for undoing a planting and for restoring: it asks for no save, and an already
// empty place is accepted.
void PlantPlace::ClearPlant() {
    UnbindPlants();
    DestroyChildren();
    Forget();
    NotifyField();
}

void PlantPlace::OnPlantDied(BasePlant& plant) {
    // Ignores a plant that is already destroyed or has been moved out from under this place. The
    // last test covers a plant sitting on the parent itself, whose destruction would take the
    // parent with it.
    if (plant.IsDestroyed() || !plant.GetTransform().IsChildOf(PlantRootParent()) ||
        &plant.GetTransform() == &PlantRootParent()) {
        return;
    }
    Unsubscribe();
    if (&plant == currentPlant_.Get()) currentPlant_.Reset();
    Engine::Destroy(plant.GetGameObject());
    currentPlantItem_ = nullptr;
    currentPlantQuality_ = ItemQuality::Common;
    NotifyField();
    ResetHoverVisual();
    if (saveRequests_ != nullptr) saveRequests_->RequestSave();
}

void PlantPlace::OnHoverEnter(Player::Interactor& interactor) { RefreshHover(interactor); }

void PlantPlace::OnHoverStay(Player::Interactor& interactor) { RefreshHover(interactor); }

void PlantPlace::OnHoverExit(Player::Interactor&) { ResetHoverVisual(); }

void PlantPlace::RefreshHover(Player::Interactor& interactor) {
    if (IsOccupied()) {
        // Forgotten while occupied because the tint is cleared here. Otherwise, if the place
        // became free with the same availability as before, the comparison below would see no
        // change and leave it untinted.
        hasHoverState_ = false;
        if (HighlightRenderer != nullptr) HighlightRenderer->ClearPropertyBlocks();
        // Hidden first so that no old panel remains if the active child turns out to hold no
        // plant.
        inspectionService_->Hide();
        Enemy::Core::IPlantTarget* plant = nullptr;
        if (TryGetPlant(plant)) {
            inspectionService_->Show(currentPlantItem_, currentPlantQuality_, dynamic_cast<BasePlant*>(plant));
        }
        return;
    }
    inspectionService_->Hide();
    bool available = false;
    Inventory::InventorySlot slot;
    if (interactor.Inventory() != nullptr && interactor.Inventory()->TryGetSelectedSlot(slot)) {
        available = CanUseItem(interactor, slot);
    }
    // Hover calls can repeat, so the renderer is touched only on the first one or when the answer
    // flips.
    if (!hasHoverState_ || available != lastHoverAvailable_) {
        hasHoverState_ = true;
        lastHoverAvailable_ = available;
        Tint(available);
    }
}

void PlantPlace::Tint(bool available) {
    if (HighlightRenderer == nullptr) return;
    const glm::vec4& color = available ? AvailableColor : BlockedColor;
    block_.Clear();
    // Both names get the colour, so a material is tinted whichever of the two its shader reads.
    block_.SetColor(BaseColorProperty, color);
    block_.SetColor(ColorProperty, color);
    HighlightRenderer->SetPropertyBlock(block_);
}

void PlantPlace::ResetHoverVisual() {
    hasHoverState_ = false;
    if (HighlightRenderer != nullptr) HighlightRenderer->ClearPropertyBlocks();
    // Checked here although Construct demands it, because OnDisable can run on a place that was
    // never injected.
    if (inspectionService_ != nullptr) inspectionService_->Hide();
}

Infrastructure::Services::PlayerSaves::PlantPlaceSaveData PlantPlace::CaptureSave(const std::string& objectId) const {
    Infrastructure::Services::PlayerSaves::PlantPlaceSaveData data;
    data.ObjectId = objectId;
    data.PlantItemId = std::string();
    data.PlantQuality = static_cast<int>(currentPlantQuality_);
    Engine::GameObject* root = FirstActiveChild();
    // May be null on an occupied place; the health is then saved as 0, which RestoreSave takes as
    // no health to restore.
    const BasePlant* plant = root ? root->GetComponentInChildren<BasePlant>() : nullptr;
    // An occupied place is written only with the plant item it holds, so the save never
    // carries an occupied place without an item.
    if (root == nullptr || currentPlantItem_ == nullptr) {
        // Overrides the value set above, so an unoccupied record carries the same quality that
        // Forget leaves behind.
        data.PlantQuality = static_cast<int>(ItemQuality::Common);
        return data;
    }
    data.IsOccupied = true;
    data.PlantItemId = currentPlantItem_->RuntimeId();
    data.PlantHealth = plant ? plant->CurrentHealth : 0.0f;
    return data;
}

// Clears first, so an empty record, or one whose item could not be supplied, leaves an empty place
// and returns without asking for a save.
void PlantPlace::RestoreSave(const Infrastructure::Services::PlayerSaves::PlantPlaceSaveData* saveData,
                             const PlantItemConfig* plantItem) {
    ClearPlant();
    if (saveData == nullptr || !saveData->IsOccupied || plantItem == nullptr) return;
    const ItemQuality quality = static_cast<ItemQuality>(saveData->PlantQuality);
    if (TryPlant(plantItem, quality)) {
        BasePlant* plant = currentPlant_.GetLive();
        // Comes after TryPlant has applied the multipliers. The saved figure is the plant's
        // current health, already including them, so it is passed on unscaled: a plant raised from
        // 100 to 150 and saved at 90 is restored with 90.
        if (saveData->PlantHealth > 0.0f && plant != nullptr) plant->RestoreHealth(saveData->PlantHealth);
    }
    // TryPlant already notified the field, but before the saved health was restored; this second
    // call reports the final state.
    NotifyField();
    if (saveRequests_ != nullptr) saveRequests_->RequestSave();
}

} // namespace Runtime::Interactable::Target::PlantPlace
