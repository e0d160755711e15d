/*
 * Wires the save coordinator into an already built gameplay scene and checks that save ids do not
 * clash. BuildSaveCoordinator loads the known items into a map by name, joins that map with the
 * world templates, then finds the composition root to connect the tutorial quest and the merchant
 * visits. The same name strings tie the asset list, the template table and the pot lookup
 * together. The lists and controllers it reads from the installer must be filled before it runs.
 * CheckSaveIds changes nothing in the scene and can be called on its own.
 */
#include "Content/Scenes/GameplaySaves.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Content/Templates/LyingItems.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/UI/Windows/GardenUpdatePresenter.h"

namespace Content {

// An item can get a world template or serve as the pot item below just when its name stands here
// with the same spelling, because those lookups go through a map built from this list. A name
// absent here is skipped there without a log line.
const std::vector<const char*> SaveKnownItemAssets{
    "Items/Plants/PeaShooter",         "Items/Plants/FrostPeaShooter",   "Items/Plants/Watermelon",
    "Items/Plants/GustMushroom",       "Items/Seeds/PeaShooterSeed",     "Items/Seeds/FrostPeaShooterSeed",
    "Items/Seeds/WatermelonSeed",      "Items/Seeds/GustMushroomSeed",   "Items/Resources/FertileSoil",
    "Items/Resources/GrowthAccelerator", "Items/Boosters/BioCatalyst",   "Items/Corpses/ZombieCorpse",
    "Items/Corpses/CrawlerCorpse",     "Items/Pots/LaboratoryPot",       "Items/Tools/GardenShovel",
    "Items/Tools/GrassCutter",         "Items/Cultures/FrostGeneCulture", "Items/Cultures/MelonGeneCulture",
    "Items/Cultures/SporeGeneCulture", "Items/Boosters/GeneEnhancer",
};

namespace {

using ItemPtr = std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>;
// Both ids must equal the RuntimeId of a step in the first quest. A mismatch raises no error:
// FindStep returns null and the coordinator's step stays empty.
constexpr const char* TakePlantsStepId = "Day1_03_TakePlants";
constexpr const char* PlantDefendersStepId = "Day1_04_PlantDefenders";

// Looks at root objects alone, so an installer on a child object would not be found. The first
// match wins.
Runtime::Installers::GameplayInstaller* FindInstaller(Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.RootGameObjects()) {
        if (auto* installer = root->GetComponent<Runtime::Installers::GameplayInstaller>()) return installer;
    }
    return nullptr;
}

// Skips null entries and returns the first match, sharing ownership with the quest's list.
std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> FindStep(
    const Infrastructure::Services::Quests::QuestConfig& quest, const std::string& id) {
    for (const auto& step : quest.Steps) {
        if (step && step->RuntimeId() == id) return step;
    }
    return nullptr;
}

// Collects one section's ids and reports each repeat with the object that had it first.
class IdSection {
public:
    // Holds a reference to the caller's list, so several sections can append to one result and
    // that list must outlive them.
    IdSection(std::string section, std::vector<std::string>& problems) : section_(std::move(section)), problems_(problems) {}

    void Add(const std::string& id, const std::string& objectName) {
        if (id.empty()) return;
        // An existing entry stays as it is, so repeats are reported against the first holder: pots
        // A, B and C with one id give two problems, A with B and A with C.
        const auto [found, inserted] = first_.emplace(id, objectName);
        if (!inserted) {
            problems_.push_back("Gameplay scene: save id '" + id + "' in section '" + section_ + "' is used by both '" +
                                found->second + "' and '" + objectName + "'; only the first would be restored.");
        }
    }

private:
    std::string section_;
    std::vector<std::string>& problems_;
    std::map<std::string, std::string> first_;
};

// Null entries and objects without a SaveIdentity are passed over and add no problem.
template <class T>
void AddIdentified(IdSection& section, const std::vector<T*>& objects) {
    for (const T* object : objects) {
        if (object == nullptr) continue;
        const auto* identity = object->GetGameObject().template GetComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
        if (identity != nullptr) section.Add(identity->RuntimeId(), object->GetGameObject().Name());
    }
}

} // namespace

// A separate IdSection for each list means a pot and a door may share an id, while two pots may
// not.
std::vector<std::string> CheckSaveIds(const Runtime::Installers::GameplayInstaller& installer) {
    std::vector<std::string> problems;
    IdSection pots("PlantPots", problems);
    AddIdentified(pots, installer.ScenePlantPots);
    IdSection places("PlantPlaces", problems);
    AddIdentified(places, installer.ScenePlantPlaces);
    IdSection doors("SimpleDoors", problems);
    AddIdentified(doors, installer.SceneSimpleDoors);
    IdSection items("WorldItems", problems);
    AddIdentified(items, installer.SceneWorldItems);
    IdSection machines("BioRoots", problems);
    AddIdentified(machines, installer.SceneBioRoots);
    IdSection cutters("GrassCutters", problems);
    // Cutters carry the id in their own field instead of a SaveIdentity, so they bypass
    // AddIdentified.
    for (const auto* cutter : installer.SceneGrassCutters) {
        if (cutter != nullptr) cutters.Add(cutter->Id, cutter->GetGameObject().Name());
    }
    return problems;
}

void BuildSaveCoordinator(Engine::Scene& scene, Engine::IResources& resources, const ZombieTemplates& zombies,
                          const std::vector<LyingItemTemplate>& lying) {
    using Config::Inventory::Item::InventoryItemConfig;
    auto& coordinator = scene.CreateGameObject("SaveGameController")
                            .AddComponent<Infrastructure::Services::Save::SaveGameController>();
    std::map<std::string, ItemPtr> byName;
    for (const char* name : SaveKnownItemAssets) {
        // A failed load costs just that item: it is missing from both KnownItems and byName, and
        // the loop goes on.
        try {
            ItemPtr item = resources.Load<InventoryItemConfig>(name);
            // The list takes its copy before the move below empties the pointer; in the other
            // order it would receive null.
            coordinator.KnownItems.push_back(item);
            byName[name] = std::move(item);
        } catch (const std::exception& error) {
            Engine::Log::Exception(error, "Loading the save's known items");
        }
    }
    std::vector<std::pair<const char*, const Engine::Template*>> templates = {
        {"Items/Corpses/ZombieCorpse", zombies.ZombieCorpse},
        {"Items/Corpses/CrawlerCorpse", zombies.CrawlerCorpse},
        {"Items/Plants/PeaShooter", zombies.PeaShooterPickup},
    };
    for (const LyingItemTemplate& box : lying) templates.emplace_back(box.ItemAsset, box.Template);
    for (const auto& [name, itemTemplate] : templates) {
        // A pair needs both a loaded item and a template. If either is missing, the coordinator
        // gets no entry for that item.
        if (const auto found = byName.find(name); found != byName.end() && itemTemplate != nullptr) {
            coordinator.WorldItemTemplates.push_back({found->second, itemTemplate});
        }
    }
    // If the pot did not load, the index operator adds a null entry and the cast passes null on.
    // An asset of another config type also ends as null.
    coordinator.PlaceablePotItem = std::dynamic_pointer_cast<const Config::Inventory::Item::PlaceablePotItemConfig>(
        byName["Items/Pots/LaboratoryPot"]);

    // The update offer saves through it before an install restarts the game.
    if (auto* update = scene.FindFirst<Runtime::UI::Windows::GardenUpdatePresenter>(true)) update->SaveController = &coordinator;

    Runtime::Installers::GameplayInstaller* installer = FindInstaller(scene);
    // Known items, templates and the pot are already set by now; what is lost without an installer
    // is the tutorial, the merchant link and the id check.
    if (installer == nullptr) {
        Engine::Log::Error("Gameplay scene: the save coordinator found no composition root.");
        return;
    }
    // The front of the list is taken as the tutorial, so the order in which quests are added
    // matters.
    if (installer->QuestController != nullptr && !installer->QuestController->Quests.empty() &&
        installer->QuestController->Quests.front()) {
        const auto& tutorial = installer->QuestController->Quests.front();
        coordinator.TutorialQuest = tutorial;
        coordinator.TutorialTakePlantsStep = FindStep(*tutorial, TakePlantsStepId);
        coordinator.TutorialPlantDefendersStep = FindStep(*tutorial, PlantDefendersStepId);
    }
    // The truck's first evaluation waits for the restore of a loaded save.
    if (installer->MerchantVisitController != nullptr) installer->MerchantVisitController->SaveRestore = &coordinator;
    // Clashing ids are logged and do not stop the scene from starting.
    for (const std::string& problem : CheckSaveIds(*installer)) Engine::Log::Error(problem);
}

} // namespace Content
