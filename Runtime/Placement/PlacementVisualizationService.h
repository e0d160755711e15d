/*
 * Holds the target set and the cached selection that tie inventory events to marker states.
 * Initialize and Dispose bound the time in which events are followed, while Register, Unregister
 * and Refresh each act on one target. Whatever path shows a state, it goes by the item
 * ReadSelection cached last.
 */
#pragma once
#include <cstdint>
#include <set>

#include "Engine/Core/Event.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Placement/IPlacementVisualizationService.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::Inventory { class Inventory; }

namespace Runtime::Placement {

// Follows the player's selected hotbar item and shows every registered marker as
// available, unavailable or hidden for it.
class PlacementVisualizationService final : public IPlacementVisualizationService,
                                            public Engine::DI::IInitializable,
                                            public Engine::DI::IDisposable {
public:
    using Inject = Engine::DI::Inject<Inventory::Inventory*>;
    // Argument-null naming "inventory".
    explicit PlacementVisualizationService(Inventory::Inventory* inventory);
    ~PlacementVisualizationService() override;

    void Initialize() override;
    void Dispose() override;

    void Register(IPlacementVisualizationTarget* target) override;
    void Unregister(IPlacementVisualizationTarget* target) override;
    void Refresh(IPlacementVisualizationTarget* target) override;

    const Config::Inventory::Item::InventoryItemConfig* SelectedItem() const { return selectedItem_; }

private:
    void ReadSelection();
    void ApplyAll();
    void ApplyState(IPlacementVisualizationTarget& target) const;
    void Unsubscribe();

    // Weak, so each use has to allow for an inventory that is gone.
    Engine::WeakRef<Inventory::Inventory> inventory_;
    // Raw pointers, not owned: a target must be unregistered before it is destroyed, because
    // ApplyAll and Dispose call through them.
    std::set<IPlacementVisualizationTarget*> targets_;
    // Null hides every target that is updated.
    const Config::Inventory::Item::InventoryItemConfig* selectedItem_ = nullptr;
    Engine::Subscription selectedSubscription_;
    Engine::Subscription slotSubscription_;
    // Lets Unsubscribe run repeatedly, as it does when Dispose is followed by the destructor.
    bool subscribed_ = false;
};

} // namespace Runtime::Placement
