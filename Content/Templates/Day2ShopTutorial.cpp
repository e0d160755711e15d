/*
 * Creates the quest director for the second day's shop tutorial and fills its references to
 * quests, steps, items and a recipe from the resources. Every load goes through TryLoad, so one
 * missing asset costs only its own reference. At the end the director checks its content against
 * the merchant's catalogue, and the problems it reports are logged without stopping the build.
 */
#include "Content/Templates/Day2ShopTutorial.h"

#include <exception>
#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/SeedBreeding/SeedCrossRecipeConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Content/Scenes/GameplayMerchant.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Tutorial/Day2ShopTutorialQuestDirector.h"

namespace Content {

namespace {

// Turns a load that throws into a log entry and a null pointer. Callers therefore have to expect
// null; only exceptions derived from std::exception are caught.
template <class T> std::shared_ptr<const T> TryLoad(Engine::IResources& resources, const std::string& name) {
    try {
        return resources.Load<T>(name);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Loading the day-two tutorial's " + name);
        return nullptr;
    }
}

} // namespace

Runtime::Tutorial::Day2ShopTutorialQuestDirector& AddDay2ShopTutorialDirector(Engine::GameObject& parent,
                                                                              Engine::IResources& resources) {
    using Infrastructure::Services::Quests::QuestConfig;
    using Infrastructure::Services::Quests::QuestStepConfig;
    using Config::Inventory::Item::InventoryItemConfig;
    // The component belongs to the new child object, so the returned reference is good only while
    // that child exists.
    auto& director =
        parent.CreateChild(Day2ShopTutorialDirectorName).AddComponent<Runtime::Tutorial::Day2ShopTutorialQuestDirector>();
    director.Quest = TryLoad<QuestConfig>(resources, "Quests/Day2ShopTutorial");
    director.PrerequisiteQuest = TryLoad<QuestConfig>(resources, "Quests/Day1Tutorial");
    director.BuyBreedingMaterialsStep = TryLoad<QuestStepConfig>(resources, "Quests/Day2ShopTutorial/01_BuyBreedingMaterials");
    director.CollectBreedingMaterialsStep =
        TryLoad<QuestStepConfig>(resources, "Quests/Day2ShopTutorial/02_CollectBreedingMaterials");
    director.StartBreedingStep = TryLoad<QuestStepConfig>(resources, "Quests/Day2ShopTutorial/03_StartBreeding");
    director.RequiredPeaSeed = TryLoad<InventoryItemConfig>(resources, "Items/Seeds/PeaShooterSeed");
    director.RequiredFrostCulture = TryLoad<InventoryItemConfig>(resources, "Items/Cultures/FrostGeneCulture");
    director.RequiredBreedingRecipe =
        TryLoad<Config::SeedBreeding::SeedCrossRecipeConfig>(resources, "SeedBreeding/Recipes/PeaShooterFrost");
    // A material the shop cannot sell would stall the quest on its first step: say so now.
    const auto catalog = TryLoad<Config::Shop::MerchantCatalogConfig>(resources, MerchantCatalogName);
    // This has to follow the assignments above, because the director checks the references it has
    // been given. The catalogue is held only for this check, and the pointer passed is null if it
    // failed to load.
    for (const std::string& problem : director.CheckContent(catalog.get())) Engine::Log::Error(problem);
    return director;
}

} // namespace Content
