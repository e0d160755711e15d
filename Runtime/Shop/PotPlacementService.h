#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/PlayerSaves/PlacedPotSaveData.h"

namespace Config::Inventory::Item { class PlaceablePotItemConfig; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Factory { class ISceneObjectFactory; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Plants::Growing { class PlantPot; }

namespace Runtime::Shop {

class PotPlacementMarker;

// Sets bought pots down on free markers and brings them back from the save. Every placed
// pot gets the id "PlacedPot_" and a running number, unique in the scene.
class PotPlacementService : public Engine::Behaviour {
public:
    using PlacedPotSaveData = Infrastructure::Services::PlayerSaves::PlacedPotSaveData;
    using PlaceablePotItemConfig = Config::Inventory::Item::PlaceablePotItemConfig;
    static constexpr const char* IdPrefix = "PlacedPot_";

    // Set by the scene builder.
    std::vector<PotPlacementMarker*> Markers;

    // The factory is required (argument-null naming "factory").
    void Construct(Factory::ISceneObjectFactory* factory, Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests);

    bool TryPlace(PotPlacementMarker* marker, const PlaceablePotItemConfig* item, Inventory::Inventory* inventory);
    // Last placed first; records that could not be re-created follow unchanged.
    std::vector<PlacedPotSaveData> Capture();
    void Restore(const std::vector<PlacedPotSaveData>* saves, const PlaceablePotItemConfig* item);

    // The live placed pots, in order of placement.
    std::vector<Plants::Growing::PlantPot*> PlacedPots() const;
    std::int64_t NextId() const { return nextId_; }
    // The number after the prefix, when the id has the prefix and the rest reads as an integer.
    static std::optional<std::int64_t> ParseIdNumber(const std::string& id);

private:
    Plants::Growing::PlantPot* SpawnPot(const PlaceablePotItemConfig* item, const glm::vec3& position,
                                        const glm::quat& rotation);
    bool IsIdTaken(const std::string& id) const;
    void RaiseNextIdAbove(const std::string& id);

    Factory::ISceneObjectFactory* factory_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    std::vector<Engine::WeakRef<Plants::Growing::PlantPot>> placedPots_;
    // Saved pots this scene could not re-create; kept so a capture never drops them.
    std::vector<PlacedPotSaveData> unrestored_;
    std::int64_t nextId_ = 1;
};

} // namespace Runtime::Shop
