#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Engine/Render/MaterialPropertyBlock.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/PlayerSaves/PlantPlaceSaveData.h"
#include "Runtime/Enemy/Core/IPlantFieldSlot.h"
#include "Runtime/Interactable/Base/IHoverable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"

namespace Config::Inventory::Item { class PlantItemConfig; }
namespace Engine {
class Renderer;
class Transform;
} // namespace Engine
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Enemy::Core { class IPlantFieldService; }
namespace Runtime::Factory { class ISceneObjectFactory; }
namespace Runtime::Inventory { class ItemQualityService; }
namespace Runtime::Plants::Core { class BasePlant; }
namespace Runtime::UI::PlantInspection { class IPlantInspectionService; }

namespace Runtime::Interactable::Target::PlantPlace {

class IPlantPlacementPolicy;

// One slot of the garden field: the player plants a defender here from the hotbar and
// removes it with the shovel. The place spawns the plant from the item's template, gives
// it the item's modifiers times its quality tier's, binds it to itself and keeps the
// plant field told. Looked at, a free place tints green or red by whether the selected
// item may be planted; an occupied one shows the plant card.
class PlantPlace : public Engine::Behaviour,
                   public Base::IItemUseTarget,
                   public Base::IHoverable,
                   public Enemy::Core::IPlantFieldSlot {
public:
    using PlantItemConfig = Config::Inventory::Item::PlantItemConfig;
    using ItemQuality = Config::Inventory::Item::ItemQuality;
    static constexpr const char* PlantParentName = "PlantParent";

    // Set by the scene builder. PlantParent: made as an empty child when the place wakes
    // without one, so nothing of the place itself ever counts as a plant. HighlightRenderer:
    // the first renderer on the place or its children when unset.
    Engine::Transform* PlantParent = nullptr;
    Engine::Renderer* HighlightRenderer = nullptr;
    glm::vec4 AvailableColor{0.25f, 1.0f, 0.25f, 0.85f};
    glm::vec4 BlockedColor{1.0f, 0.18f, 0.12f, 0.85f};

    PlantPlace();
    ~PlantPlace() override;

    // The quality and inspection services are required (argument-null naming them).
    void Construct(Enemy::Core::IPlantFieldService* plantField, Factory::ISceneObjectFactory* factory,
                   IPlantPlacementPolicy* placementPolicy,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                   Inventory::ItemQualityService* qualityService,
                   UI::PlantInspection::IPlantInspectionService* inspectionService,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // IItemUseTarget.
    bool CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    bool TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    // IHoverable.
    void OnHoverEnter(Player::Interactor& interactor) override;
    void OnHoverStay(Player::Interactor& interactor) override;
    void OnHoverExit(Player::Interactor& interactor) override;
    // IPlantFieldSlot: the cell, set by the scene builder; -1 means off the field.
    int LaneIndex() const override { return laneIndex_; }
    int ColumnIndex() const override { return columnIndex_; }
    void SetLaneIndex(int lane) { laneIndex_ = lane; }
    void SetColumnIndex(int column) { columnIndex_ = column; }
    bool TryGetPlant(Enemy::Core::IPlantTarget*& plant) override;

    // Some child of the plant parent is active.
    bool IsOccupied() const;
    const PlantItemConfig* CurrentPlantItem() const { return currentPlantItem_; }
    ItemQuality CurrentPlantQuality() const { return currentPlantQuality_; }
    Plants::Core::BasePlant* CurrentPlant() const;
    bool IsRegisteredInField() const { return isRegisteredInField_; }
    bool HasHoverState() const { return hasHoverState_; }
    bool LastHoverAvailable() const { return lastHoverAvailable_; }

    Infrastructure::Services::PlayerSaves::PlantPlaceSaveData CaptureSave(const std::string& objectId) const;
    // Replants the saved plant at its quality and health; no inventory, no signal.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::PlantPlaceSaveData* saveData,
                     const PlantItemConfig* plantItem);

    bool TryPlant(const PlantItemConfig* item, ItemQuality quality);
    bool TryRemovePlant();
    void ClearPlant();

private:
    Engine::Transform& PlantRootParent() const;
    Engine::GameObject* FirstActiveChild() const;
    void UnbindPlants();
    void DestroyChildren();
    void Forget();
    void OnPlantDied(Plants::Core::BasePlant& plant);
    void Subscribe(Plants::Core::BasePlant& plant);
    void Unsubscribe();
    void TryRegister();
    void NotifyField();
    void RefreshHover(Player::Interactor& interactor);
    void ResetHoverVisual();
    void Tint(bool available);
    bool IsShovel(const Inventory::InventorySlot& slot) const;
    static const PlantItemConfig* AsPlantItem(const Inventory::InventorySlot& slot);

    int laneIndex_ = -1;
    int columnIndex_ = -1;

    Enemy::Core::IPlantFieldService* plantField_ = nullptr;
    Factory::ISceneObjectFactory* factory_ = nullptr;
    IPlantPlacementPolicy* placementPolicy_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    Inventory::ItemQualityService* qualityService_ = nullptr;
    UI::PlantInspection::IPlantInspectionService* inspectionService_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;

    Engine::WeakRef<Plants::Core::BasePlant> currentPlant_;
    const PlantItemConfig* currentPlantItem_ = nullptr;
    ItemQuality currentPlantQuality_ = ItemQuality::Common;
    bool hasHoverState_ = false;
    bool lastHoverAvailable_ = false;
    bool isRegisteredInField_ = false;
    Engine::MaterialPropertyBlock block_;

    Engine::WeakRef<Plants::Core::BasePlant> subscribedPlant_;
    Engine::Subscription diedSubscription_;
};

} // namespace Runtime::Interactable::Target::PlantPlace
