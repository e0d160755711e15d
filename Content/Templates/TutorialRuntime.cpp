#include "Content/Templates/TutorialRuntime.h"

#include <exception>
#include <memory>
#include <string>

#include "Config/Inventory/Item/BioRootMaterialOutput.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Content/Scenes/GameplayScene.h"
#include "Content/Templates/Day2ShopTutorial.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"

namespace Content {
namespace {

using Config::Inventory::Item::BioRootMaterialOutput;
using Config::Inventory::Item::BioRootOutputType;
using Config::Inventory::Item::InventoryItemConfig;

constexpr const char* WaveScheduleName = "Waves/WaveSchedule";

// The director as the day-one quest wants it: take and plant pea shooters, survive the
// whole first wave, collect a zombie corpse, buy two bio catalysts brought by the truck,
// and leave in the machine the soil and the seed the last two steps need.
void SetUpDirector(Runtime::Tutorial::Day1TutorialQuestDirector& director, Engine::IResources& resources) {
    using Infrastructure::Services::Quests::QuestStepConfig;
    director.Quest = resources.Load<Infrastructure::Services::Quests::QuestConfig>(Day1TutorialQuestName);
    Runtime::Tutorial::Day1TutorialQuestDirector::StepPtr* steps[] = {
        &director.ReadNoteStep,          &director.GoToGreenhouseStep,       &director.TakePlantsStep,
        &director.PlantDefendersStep,    &director.SurviveWaveStep,          &director.CollectBodiesStep,
        &director.FeedBioRootStep,       &director.BuyProcessAcceleratorsStep, &director.CollectProcessAcceleratorsStep,
        &director.AccelerateBioRootStep, &director.CollectBioRootOutputStep, &director.StartGrowingPlantStep,
        &director.AcceleratePlantGrowthStep};
    for (std::size_t i = 0; i < std::size(steps); ++i) *steps[i] = resources.Load<QuestStepConfig>(Day1StepNames[i]);

    director.RequiredPlantItem = resources.Load<InventoryItemConfig>("Items/Plants/PeaShooter");
    director.RequiredBodyItem = resources.Load<InventoryItemConfig>("Items/Corpses/ZombieCorpse");
    director.RequiredProcessAccelerator =
        resources.Load<Config::Inventory::Item::ProcessAcceleratorItemConfig>("Items/Boosters/BioCatalyst");
    director.RequiredProcessAcceleratorCount = 2;
    director.RequiredWaveIndex = 0;
    director.PlantDefendersWaveFallbackProgress = 3;
    // Surviving means the whole first wave, so the last body lies on the field for the next step.
    const auto schedule = resources.Load<Runtime::Enemy::Spawning::WaveScheduleConfig>(WaveScheduleName);
    if (const Runtime::Enemy::Spawning::ScheduledWave* row = schedule->GetEntry(director.RequiredWaveIndex);
        row != nullptr && row->Wave) {
        director.RequiredWave = row->Wave;
        director.RequiredZombieDefeats = row->Wave->TotalEnemies();
    }
    BioRootMaterialOutput soil;
    soil.Item = resources.Load<InventoryItemConfig>("Items/Resources/FertileSoil");
    soil.OutputType = BioRootOutputType::Soil;
    BioRootMaterialOutput seed;
    seed.Item = resources.Load<InventoryItemConfig>("Items/Seeds/PeaShooterSeed");
    seed.OutputType = BioRootOutputType::Seed;
    director.FeedBioRootBonusOutputs = {soil, seed};
    director.OnValidate();
}

} // namespace

const Engine::Template& RegisterTutorialRuntimeTemplate(Engine::TemplateLibrary& templates, Engine::IResources& resources) {
    return templates.Register(TutorialRuntimeTemplateName, [&resources](Engine::GameObject& root) {
        auto& director = root.CreateChild("Day1TutorialQuestDirector").AddComponent<Runtime::Tutorial::Day1TutorialQuestDirector>();
        try {
            SetUpDirector(director, resources);
        } catch (const std::exception& error) {
            // The garden still plays without its tutorial; the log names the asset.
            Engine::Log::Exception(error, "Setting up the day-one tutorial director");
        }
        AddDay2ShopTutorialDirector(root, resources);
    });
}

} // namespace Content
