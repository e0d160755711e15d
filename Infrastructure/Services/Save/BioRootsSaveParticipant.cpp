/*
 * Copies bioroot machines and output-roll state between the scene and the save tree. Capture
 * rebuilds its three sections from live objects. Restore applies the roll state first, then hands
 * each machine the first record under its save id, with two lookups that turn saved item ids into
 * catalog items.
 */
#include "Infrastructure/Services/Save/BioRootsSaveParticipant.h"

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Infrastructure/Services/Save/IdentifiedSection.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootsService.h"

namespace Infrastructure::Services::Save {

using Runtime::Bioroot::BioRootProcessor;

void BioRootsSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    // Fresh lists drop earlier records before the appends below. They are made even without
    // outputs_, so both sections are then present but empty.
    saveData.BioRootDropPity.emplace();
    saveData.BioRootProgressiveRewards.emplace();
    if (outputs_ != nullptr) {
        for (auto& record : outputs_->DropPity().Capture()) saveData.BioRootDropPity->emplace_back(std::move(record));
        for (auto& record : outputs_->ProgressiveRewards().Capture()) {
            saveData.BioRootProgressiveRewards->emplace_back(std::move(record));
        }
    }
    CaptureIdentified(saveData.BioRoots, bioRoots_->BioRoots(), *identities_,
                      [](const BioRootProcessor& machine, const std::string& id) { return machine.CaptureSave(id); });
}

void BioRootsSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    if (outputs_ != nullptr) {
        outputs_->DropPity().Restore(saveData.BioRootDropPity);
        outputs_->ProgressiveRewards().Restore(saveData.BioRootProgressiveRewards);
    }
    // The first lookup is made for its log entry, the second for the typed result: a known item
    // that is no bioroot material gives null without a warning.
    const BioRootProcessor::MaterialResolver materials = [this](const std::string& id) {
        catalog_->ResolveSavedItem(id, "BioRoots"); // an unknown id is logged once
        return catalog_->ResolveBioRootMaterial(id);
    };
    // get() passes on a pointer without ownership; the temporary shared_ptr ends with the call, so
    // another owner must keep the item alive.
    const auto items = [this](const std::string& id) { return catalog_->ResolveSavedItem(id, "BioRoots").get(); };
    RestoreIdentified(saveData.BioRoots, bioRoots_->BioRoots(), *identities_,
                      [&](BioRootProcessor& machine, const PlayerSaves::BioRootSaveData& record) {
                          machine.RestoreSave(&record, materials, items);
                      });
}

} // namespace Infrastructure::Services::Save
