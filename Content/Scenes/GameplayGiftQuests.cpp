/*
 * Wires the trader's two gift quests into a scene that is already built, and checks the result.
 * BuildGiftQuests loads quests, items and products, adds the quests to the controller's list,
 * creates a director for each quest on one holder object and links the directors to the merchant
 * stand. It then puts harvest gates on the ready pots. Loading failures become null fields instead
 * of exceptions; CheckGiftQuests afterwards walks the scene, turns such gaps into readable
 * messages, and the builder logs them. The installer must therefore already hold the quest
 * controller, windows, visit controller and pots.
 */
#include "Content/Scenes/GameplayGiftQuests.h"

#include <memory>
#include <typeinfo>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Content/Scenes/GameplayScene.h"
#include "Content/Scenes/GreenhousePots.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"
#include "Runtime/Tutorial/CrawlerQuestDirector.h"
#include "Runtime/Tutorial/PlantHarvestGate.h"
#include "Runtime/Tutorial/ShovelQuestDirector.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace Content {
namespace {

using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestStepConfig;
using Runtime::Tutorial::CrawlerQuestDirector;
using Runtime::Tutorial::PlantHarvestGate;
using Runtime::Tutorial::ShovelQuestDirector;
using StepPtr = std::shared_ptr<const QuestStepConfig>;

// Resource names for LoadOrLog. They are plain strings, so a renamed asset shows up at run time as
// a logged load error and a null field, not when compiling.
constexpr const char* ShovelProductName = "Shop/Products/GardenShovel";
constexpr const char* WatermelonProductName = "Shop/Products/Watermelon";
constexpr const char* ShovelItemName = "Items/Tools/GardenShovel";
constexpr const char* WatermelonItemName = "Items/Plants/Watermelon";
// Compared with the run-time type name of each window, so renaming that class means changing this
// string too; the compiler will not notice a mismatch.
constexpr const char* ShovelIntroWindowClass = "ShovelIntroWindow";

// Null for a missing quest as well as for an index past the end. A quest with a single step
// therefore gives a null DefendStep at index 1, which CheckGiftQuests reports.
StepPtr StepAt(const std::shared_ptr<const QuestConfig>& quest, std::size_t index) {
    return quest && index < quest->Steps.size() ? quest->Steps[index] : nullptr;
}

// Returns the first step whose id matches, skipping empty entries in the list; null when there is
// no quest or no match.
StepPtr StepById(const std::shared_ptr<const QuestConfig>& quest, const std::string& id) {
    if (!quest) return nullptr;
    for (const StepPtr& step : quest->Steps) {
        if (step && step->RuntimeId() == id) return step;
    }
    return nullptr;
}

// Turns a load that throws into a log entry and a null pointer, so one missing asset does not stop
// the rest of the wiring. Callers store the result unchecked and leave the reporting of the gap to
// CheckGiftQuests.
template <class T>
std::shared_ptr<const T> LoadOrLog(Engine::IResources& resources, const char* name) {
    try {
        return resources.Load<T>(name);
    } catch (const std::exception& error) {
        // The garden still loads; the content check names what the gift quests lack.
        Engine::Log::Exception(error, std::string("Loading the gift quests' ") + name);
        return nullptr;
    }
}

// The shovel's introduction among the registered windows, found by its class.
Runtime::UI::Windows::IWindow* FindShovelIntro(const Runtime::UI::Windows::WindowsController* controller) {
    if (controller == nullptr) return nullptr;
    for (const auto& entry : controller->windows) {
        Runtime::UI::Windows::WindowBase* window = entry.Get();
        // The null test has to come first, since typeid on a dereferenced pointer looks at the
        // object itself. It yields the exact run-time class, so a window derived from the
        // introduction would not match.
        if (window != nullptr && Engine::ShortTypeName(typeid(*window)) == ShovelIntroWindowClass) return window;
    }
    return nullptr;
}

// Compares with SameQuest and not by pointer. A missing controller counts as not listed, so the
// check then reports each quest that a director holds.
bool IsListed(const Infrastructure::Services::Quests::QuestController* controller, const QuestConfig* quest) {
    if (controller == nullptr || quest == nullptr) return false;
    for (const auto& listed : controller->Quests) {
        if (Infrastructure::Services::Quests::SameQuest(listed.get(), quest)) return true;
    }
    return false;
}

// A missing quest is passed over silently because Require has already reported it. The two tests
// are independent: a quest that starts itself and is also unlisted gives two messages.
void CheckQuest(const std::string& director, const QuestConfig* quest,
                const Infrastructure::Services::Quests::QuestController* controller, std::vector<std::string>& problems) {
    if (quest == nullptr) return;
    if (quest->StartAutomatically) {
        problems.push_back("Gameplay scene: gift quest '" + quest->RuntimeId() + "' of " + director +
                           " starts itself; only the trader's visit may start it.");
    }
    if (!IsListed(controller, quest)) {
        problems.push_back("Gameplay scene: gift quest '" + quest->RuntimeId() + "' of " + director +
                           " is not in the quest controller's list.");
    }
}

void Require(const std::string& director, const char* field, bool present, std::vector<std::string>& problems) {
    if (!present) problems.push_back("Gameplay scene: " + director + " has no " + field + ".");
}

} // namespace

void BuildGiftQuests(Engine::Scene& scene, Engine::IResources& resources, Runtime::Installers::GameplayInstaller& installer) {
    const auto shovelQuest = LoadOrLog<QuestConfig>(resources, ShovelGiftQuestName);
    const auto crawlerQuest = LoadOrLog<QuestConfig>(resources, CrawlerWarningQuestName);
    const auto catalog = LoadOrLog<Config::Shop::MerchantCatalogConfig>(resources, TraderCatalogName);
    // Without a controller the directors are still built, and the check reports their quests as
    // unlisted. The quests are appended with no test for duplicates, so build them once per
    // controller; a quest that failed to load is skipped.
    if (installer.QuestController != nullptr) {
        // Straight after the day-one quest; a later day's tutorial goes between.
        for (const auto& quest : {shovelQuest, crawlerQuest}) {
            if (quest) installer.QuestController->Quests.push_back(quest);
        }
    }

    Engine::GameObject& holder = scene.CreateGameObject("Trader Gift Quests");
    // The shovel quest ends in its introduction: without that window the scene has no
    // shovel quest, and the stand serves the watermelon alone.
    ShovelQuestDirector* shovel = nullptr;
    // The window is looked up before the director is created, so a scene without it has no
    // half-wired shovel director for the check to complain about.
    if (Runtime::UI::Windows::IWindow* intro = FindShovelIntro(installer.WindowsController)) {
        shovel = &holder.AddComponent<ShovelQuestDirector>();
        shovel->Quest = shovelQuest;
        shovel->CollectStep = StepAt(shovelQuest, 0);
        // Loaded as a general item and then narrowed. A failed load and an item of another kind
        // both end as null, and the check reports either as a missing Shovel.
        shovel->Shovel = std::dynamic_pointer_cast<const Config::Inventory::Item::ShovelItemConfig>(
            LoadOrLog<Config::Inventory::Item::InventoryItemConfig>(resources, ShovelItemName));
        shovel->ShovelProduct = LoadOrLog<Config::Shop::MerchantProductConfig>(resources, ShovelProductName);
        shovel->TraderCatalog = catalog;
        shovel->Visit = installer.MerchantVisitController;
        shovel->Intro = intro;
    }

    // Built whether or not the shovel director exists, as it needs no introduction window.
    auto& crawler = holder.AddComponent<CrawlerQuestDirector>();
    crawler.Quest = crawlerQuest;
    crawler.CollectStep = StepAt(crawlerQuest, 0);
    crawler.DefendStep = StepAt(crawlerQuest, 1);
    crawler.Watermelon = std::dynamic_pointer_cast<const Config::Inventory::Item::PlantItemConfig>(
        LoadOrLog<Config::Inventory::Item::InventoryItemConfig>(resources, WatermelonItemName));
    crawler.WatermelonProduct = LoadOrLog<Config::Shop::MerchantProductConfig>(resources, WatermelonProductName);
    crawler.TraderCatalog = catalog;
    crawler.Visit = installer.MerchantVisitController;

    if (auto* stand = scene.FindFirst<Runtime::Shop::ShovelMerchantInteractable>(true)) {
        // Stays null when no introduction window was found, so code in the stand must cope with
        // having no shovel quest.
        stand->Quest = shovel;
        stand->CrawlerQuest = &crawler;
    }

    // The ripe first-day pots wait for the note.
    const auto dayOne = LoadOrLog<QuestConfig>(resources, Day1TutorialQuestName);
    // If the day-one quest or its step is missing, this is null and the gates are added all the
    // same; the check then names each affected pot.
    const StepPtr readNote = StepById(dayOne, ReadNoteStepId);
    for (Runtime::Plants::Growing::PlantPot* pot : installer.ScenePlantPots) {
        if (pot == nullptr) continue;
        const auto* identity = pot->GetGameObject().GetComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with test: an id that contains the prefix further in is passed over. Pots need
        // their identity before this runs, or they get no gate.
        if (identity == nullptr || identity->RuntimeId().rfind(ReadyPotIdPrefix, 0) != 0) continue;
        auto& gate = pot->GetGameObject().AddComponent<PlantHarvestGate>();
        gate.Quest = dayOne;
        gate.ReadNoteStep = readNote;
    }
    // Last, after every field is set, since the check reads the finished scene. Problems are
    // logged as errors and do not stop the scene from loading.
    for (const std::string& problem : CheckGiftQuests(scene)) Engine::Log::Error(problem);
}

// Changes nothing in the scene, so it can be run again at any time. It looks at the directors and
// gates that exist; a scene with no shovel director yields no shovel messages.
std::vector<std::string> CheckGiftQuests(const Engine::Scene& scene) {
    std::vector<std::string> problems;
    const auto* controller = scene.FindFirst<Infrastructure::Services::Quests::QuestController>(true);
    for (const ShovelQuestDirector* shovel : scene.FindAll<ShovelQuestDirector>(true)) {
        const std::string name = "ShovelQuestDirector on '" + shovel->GetGameObject().Name() + "'";
        Require(name, "Visit", shovel->Visit != nullptr, problems);
        Require(name, "Quest", shovel->Quest != nullptr, problems);
        Require(name, "CollectStep", shovel->CollectStep != nullptr, problems);
        Require(name, "Shovel", shovel->Shovel != nullptr, problems);
        Require(name, "ShovelProduct", shovel->ShovelProduct != nullptr, problems);
        Require(name, "TraderCatalog", shovel->TraderCatalog != nullptr, problems);
        Require(name, "Intro", shovel->Intro != nullptr, problems);
        CheckQuest(name, shovel->Quest.get(), controller, problems);
    }
    for (const CrawlerQuestDirector* crawler : scene.FindAll<CrawlerQuestDirector>(true)) {
        const std::string name = "CrawlerQuestDirector on '" + crawler->GetGameObject().Name() + "'";
        Require(name, "Visit", crawler->Visit != nullptr, problems);
        Require(name, "Quest", crawler->Quest != nullptr, problems);
        Require(name, "CollectStep", crawler->CollectStep != nullptr, problems);
        Require(name, "DefendStep", crawler->DefendStep != nullptr, problems);
        Require(name, "Watermelon", crawler->Watermelon != nullptr, problems);
        Require(name, "WatermelonProduct", crawler->WatermelonProduct != nullptr, problems);
        Require(name, "TraderCatalog", crawler->TraderCatalog != nullptr, problems);
        CheckQuest(name, crawler->Quest.get(), controller, problems);
    }
    for (const PlantHarvestGate* gate : scene.FindAll<PlantHarvestGate>(true)) {
        // A gate needs both the quest and the step. When both are missing the message names just
        // the quest, because the step is looked up in it.
        if (gate->Quest && gate->ReadNoteStep) continue;
        problems.push_back("Gameplay scene: plant pot '" + gate->GetGameObject().Name() + "' has a harvest gate without its " +
                           (gate->Quest ? "read-note step" : "quest") + "; its plant could never be harvested.");
    }
    return problems;
}

} // namespace Content
