#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Placement/IPlacementVisualizationTarget.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Runtime::Placement { class IPlacementVisualizationService; }

namespace Runtime::GrassCutters {

class GrassCutter;
class GrassCutterPlacementService;

// Where a used-up mower is set up again: using the lane-mower item on it takes one item
// and brings the mower back here. Shows green or red ghosts while the item is selected.
class GrassCutterPlacementMarker : public Engine::Behaviour,
                                   public Interactable::Base::IItemUseTarget,
                                   public Placement::IPlacementVisualizationTarget {
public:
    // Set by the scene builder.
    GrassCutter* Cutter = nullptr;
    Engine::Transform* PlacementPoint = nullptr;
    Engine::GameObject* AvailableVisual = nullptr;
    Engine::GameObject* UnavailableVisual = nullptr;

    // Both required: argument-null naming the parameter, placementService first.
    void Construct(GrassCutterPlacementService* placementService,
                   Placement::IPlacementVisualizationService* visualizationService);

    bool IsAvailable() const;
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    bool CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    bool TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;

    bool SupportsPlacement(const Config::Inventory::Item::InventoryItemConfig* item) const override;
    bool IsPlacementAvailable(const Config::Inventory::Item::InventoryItemConfig* item) const override;
    void SetPlacementVisual(Placement::PlacementVisualState state) override;
    Placement::PlacementVisualState VisualState() const { return state_; }

    bool TryInstall();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();
    void SubscribeCutter();

    GrassCutterPlacementService* placementService_ = nullptr;
    Placement::IPlacementVisualizationService* visualizationService_ = nullptr;
    Engine::WeakRef<GrassCutter> subscribedCutter_;
    Engine::Subscription cutterSubscription_;
    bool registered_ = false;
    Placement::PlacementVisualState state_ = Placement::PlacementVisualState::Hidden;
};

} // namespace Runtime::GrassCutters
