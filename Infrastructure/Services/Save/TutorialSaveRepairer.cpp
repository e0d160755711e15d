/*
 * Works out how many plants the player took from the tutorial pots and puts the ones unaccounted
 * for back into the saved inventory. Repair first checks that the quest stands between the two
 * steps, then counts harvested pots in the save, settles which plant item they gave, and subtracts
 * those already planted. GiveBackMissingPlants compares the rest with the inventory and fills free
 * slots. The inventory is changed in the save data, but step progress is changed on the live quest
 * controller.
 */
#include "Infrastructure/Services/Save/TutorialSaveRepairer.h"

#include <algorithm>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/ISaveIdentityResolver.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"

namespace Infrastructure::Services::Save {

using Quests::QuestStepState;

namespace {
// Matches by prefix, so pots with different endings to their ids all count.
bool IsTutorialPotId(const std::string& id) {
    return !PlayerSaves::IsBlankText(id) && id.starts_with(TutorialSaveRepairer::TutorialPotIdPrefix);
}
} // namespace

TutorialSaveRepairer::TutorialSaveRepairer(Quests::QuestController* questController,
                                           Runtime::Plants::Growing::PlantPotsService* pots, ItemResolver itemResolver,
                                           const Quests::QuestConfig* tutorialQuest,
                                           const Quests::QuestStepConfig* takePlantsStep,
                                           const Quests::QuestStepConfig* plantDefendersStep,
                                           const ISaveIdentityResolver* identities)
    : questController_(questController), pots_(pots), itemResolver_(std::move(itemResolver)), quest_(tutorialQuest),
      takePlantsStep_(takePlantsStep), plantDefendersStep_(plantDefendersStep), identities_(identities) {}

bool TutorialSaveRepairer::Repair(PlayerSaves::PlayerSaveData* saveData) {
    if (saveData == nullptr || questController_ == nullptr || quest_ == nullptr || takePlantsStep_ == nullptr ||
        plantDefendersStep_ == nullptr || !saveData->PlantPots) {
        return false;
    }
    // The states come from the live controller, not from saveData, so the controller must already
    // hold the saved quest progress.
    const QuestStepState takePlants = questController_->GetState(quest_, takePlantsStep_);
    const QuestStepState plantDefenders = questController_->GetState(quest_, plantDefendersStep_);
    // With the first step completed and the second active this is true; once both are completed
    // there is nothing left to repair.
    const bool between = takePlants == QuestStepState::Active ||
                         (takePlants == QuestStepState::Completed && plantDefenders != QuestStepState::Completed);
    if (!between) return false;

    int tutorialPots = 0;
    int harvested = 0;
    std::string savedPlantId;
    for (const auto& pot : *saveData->PlantPots) {
        if (!pot || !IsTutorialPotId(pot->ObjectId.value_or(""))) continue;
        ++tutorialPots;
        // A pot counts as harvested unless soil, seed and ripeness are all present, so one
        // replanted and still growing counts too.
        if (!(pot->HasSoil && pot->HasSeed && pot->IsReadyToHarvest)) ++harvested;
        // The first pot that names a plant decides; later ones are ignored.
        if (savedPlantId.empty() && !PlayerSaves::IsBlank(pot->GrownPlantItemId)) savedPlantId = *pot->GrownPlantItemId;
    }
    if (tutorialPots == 0 || pots_ == nullptr) return false;

    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> plant;
    if (!savedPlantId.empty() && itemResolver_) plant = itemResolver_(savedPlantId);
    // A live tutorial pot's recipe overrides the plant named in the save, and the first one that
    // has a grown item ends the search.
    std::string id;
    for (const auto* pot : pots_->PlantPots()) {
        if (pot == nullptr || identities_ == nullptr || !identities_->TryGetIdentity(pot, id) || !IsTutorialPotId(id)) continue;
        if (pot->Recipe && pot->Recipe->GrownPlantItem) {
            plant = pot->Recipe->GrownPlantItem;
            break;
        }
    }
    // Reached with no plant when neither the saved id nor a live recipe gave one.
    if (!plant && itemResolver_) plant = itemResolver_(FallbackPlantItemId);

    // Planted ones count on every step: a player may take and plant them before the
    // take-plants step begins, and those are not owed again.
    int placed = 0;
    if (plant && saveData->PlantPlaces) {
        const std::string plantId = plant->RuntimeId();
        for (const auto& place : *saveData->PlantPlaces) {
            if (place && place->IsOccupied && place->PlantItemId == plantId) ++placed;
        }
    }
    // With 3 harvested and 1 planted, 2 should be in the inventory. More planted than harvested
    // gives 0, which adds nothing.
    const bool added = plant && GiveBackMissingPlants(*saveData, plant->RuntimeId(), std::max(0, harvested - placed));

    bool stepChanged = false;
    // Progress is only raised: a save that counted more than the pots now show keeps it.
    if (takePlants == QuestStepState::Active &&
        harvested > questController_->GetStepProgress(quest_, takePlantsStep_)) {
        stepChanged = questController_->SetStep(quest_, takePlantsStep_, harvested);
    }
    return added || stepChanged;
}

// Counts the plants owned over all stacks, then adds the shortfall one per free slot. With 3
// expected and a stack of 1, two slots are filled.
bool TutorialSaveRepairer::GiveBackMissingPlants(PlayerSaves::PlayerSaveData& saveData, const std::string& itemId,
                                                 int expected) const {
    if (expected < 1) return false;
    if (!saveData.Inventory) saveData.Inventory.emplace();
    auto& slots = saveData.Inventory->Slots;
    if (!slots) slots.emplace();
    int owned = 0;
    for (const auto& slot : *slots) {
        // A negative amount counts as zero, so it cannot raise the shortfall.
        if (slot && slot->ItemId == itemId) owned += std::max(0, slot->Amount);
    }
    int missing = expected - owned;
    bool added = false;
    // Stops when the slots run out, even if some plants are still missing.
    for (int index = 0; index < InventorySlotsCount && missing > 0; ++index) {
        // A record with a blank item or an amount below 1 leaves its slot free.
        const bool taken = std::any_of(slots->begin(), slots->end(), [index](const auto& slot) {
            return slot && slot->SlotIndex == index && !PlayerSaves::IsBlank(slot->ItemId) && slot->Amount >= 1;
        });
        if (taken) continue;
        PlayerSaves::InventorySlotSaveData record;
        record.SlotIndex = index;
        record.ItemId = itemId;
        record.Amount = 1;
        record.Quality = 0;
        // An empty record already naming this slot is filled in, so no slot is listed twice.
        auto empty = std::find_if(slots->begin(), slots->end(), [index](const auto& slot) {
            return !slot || slot->SlotIndex == index;
        });
        if (empty != slots->end()) *empty = std::move(record);
        else slots->emplace_back(std::move(record));
        --missing;
        added = true;
    }
    return added;
}

} // namespace Infrastructure::Services::Save
