#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Inventory { class Inventory; }

namespace Runtime::GrassCutters {

class GrassCutterPlacementMarker;

// Takes one lane-mower item from the inventory to set a used-up mower up again.
class GrassCutterPlacementService : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> Item;
    std::vector<GrassCutterPlacementMarker*> Markers;

    // Argument-null naming "saveRequests".
    void Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests);

    bool Supports(const Config::Inventory::Item::InventoryItemConfig* item) const;
    // Takes one item (the first slot holding it) and reinstalls the marker's mower; a
    // reinstall that fails puts the very stack taken back in its slot.
    bool TryPlace(GrassCutterPlacementMarker* marker, const Config::Inventory::Item::InventoryItemConfig* item,
                  Inventory::Inventory* inventory);

private:
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
};

} // namespace Runtime::GrassCutters
