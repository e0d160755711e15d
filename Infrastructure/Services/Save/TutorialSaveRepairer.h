#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Plants::Growing { class PlantPotsService; }

namespace Infrastructure::Services::Save {

class ISaveIdentityResolver;

// Brings an older first-day save into line with the tutorial: between its take-plants and
// plant-defenders steps, every plant harvested from the tutorial's ready pots is either in
// the saved inventory or planted on a saved place. Runs once, before the scene restores.
class TutorialSaveRepairer {
public:
    static constexpr int InventorySlotsCount = 35;
    static constexpr const char* TutorialPotIdPrefix = "Day1_ReadyPeaShooterPot";
    static constexpr const char* FallbackPlantItemId = "pea_shooter";

    using ItemResolver =
        std::function<std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>(const std::string& itemId)>;

    TutorialSaveRepairer(Quests::QuestController* questController, Runtime::Plants::Growing::PlantPotsService* pots,
                         ItemResolver itemResolver, const Quests::QuestConfig* tutorialQuest,
                         const Quests::QuestStepConfig* takePlantsStep, const Quests::QuestStepConfig* plantDefendersStep,
                         const ISaveIdentityResolver* identities);

    // True when the saved inventory or the take-plants step changed. The step's progress
    // is only ever raised.
    bool Repair(PlayerSaves::PlayerSaveData* saveData);

private:
    bool GiveBackMissingPlants(PlayerSaves::PlayerSaveData& saveData, const std::string& itemId, int expected) const;

    Quests::QuestController* questController_;
    Runtime::Plants::Growing::PlantPotsService* pots_;
    ItemResolver itemResolver_;
    const Quests::QuestConfig* quest_;
    const Quests::QuestStepConfig* takePlantsStep_;
    const Quests::QuestStepConfig* plantDefendersStep_;
    const ISaveIdentityResolver* identities_;
};

} // namespace Infrastructure::Services::Save
