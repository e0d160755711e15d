/*
 * Moves plant places between the scene and their save section, pairing place and record by
 * resolved save id. Capture needs only the place and its id, while restore also turns the saved
 * item id into a plant config through the catalog.
 */
#include "Infrastructure/Services/Save/PlantPlacesSaveParticipant.h"

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Infrastructure/Services/Save/IdentifiedSection.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacesService.h"

namespace Infrastructure::Services::Save {

using Runtime::Interactable::Target::PlantPlace::PlantPlace;

void PlantPlacesSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    CaptureIdentified(saveData.PlantPlaces, places_->PlantPlaces(), *identities_,
                      [](const PlantPlace& place, const std::string& id) { return place.CaptureSave(id); });
}

// Places without an id or a record are left untouched, and a missing section changes nothing.
void PlantPlacesSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    RestoreIdentified(saveData.PlantPlaces, places_->PlantPlaces(), *identities_,
                      [this](PlantPlace& place, const PlayerSaves::PlantPlaceSaveData& record) {
                          // Only a plant item plants; any other item leaves the place empty.
                          const auto item = catalog_->ResolveSavedItem(record.PlantItemId.value_or(""), "PlantPlaces");
                          // The cast gives null for an unresolved item or one of another type, and
                          // the record is still applied. The local item shares ownership until
                          // this call returns.
                          place.RestoreSave(&record, dynamic_cast<const Config::Inventory::Item::PlantItemConfig*>(item.get()));
                      });
}

} // namespace Infrastructure::Services::Save
