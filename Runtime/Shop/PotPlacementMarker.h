#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Placement/IPlacementVisualizationTarget.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Runtime::Placement { class IPlacementVisualizationService; }

namespace Runtime::Shop {

class PotPlacementService;

// A fixed place where a bought pot can be set down. While a pot item is selected it shows
// a green ghost when free and a red one when a pot stands here.
class PotPlacementMarker : public Engine::Behaviour,
                           public Interactable::Base::IItemUseTarget,
                           public Placement::IPlacementVisualizationTarget {
public:
    // Set by the scene builder. PlacementPoint: the marker itself when unset.
    Engine::Transform* PlacementPoint = nullptr;
    Engine::GameObject* AvailableVisual = nullptr;
    Engine::GameObject* UnavailableVisual = nullptr;

    // Both required: argument-null naming the parameter, placementService first.
    void Construct(PotPlacementService* placementService,
                   Placement::IPlacementVisualizationService* visualizationService);

    bool IsOccupied() const { return occupied_; }
    // Refreshes the marker's ghost.
    void SetOccupied(bool occupied);
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    bool CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    bool TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;

    bool SupportsPlacement(const Config::Inventory::Item::InventoryItemConfig* item) const override;
    bool IsPlacementAvailable(const Config::Inventory::Item::InventoryItemConfig* item) const override;
    void SetPlacementVisual(Placement::PlacementVisualState state) override;
    Placement::PlacementVisualState VisualState() const { return state_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();

    PotPlacementService* placementService_ = nullptr;
    Placement::IPlacementVisualizationService* visualizationService_ = nullptr;
    bool registered_ = false;
    bool occupied_ = false;
    Placement::PlacementVisualState state_ = Placement::PlacementVisualState::Hidden;
};

} // namespace Runtime::Shop
