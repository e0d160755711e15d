/*
 * Connects the game to the engine host: services and asset types first, then load hooks and
 * templates, and the scene builders last. Services the host already has are kept, and missing ones
 * are made here. The builders only run when a scene is loaded, long after registration has
 * returned, so they capture pointers, references and shared state that must live as long as the
 * scenes can be built.
 */
#include "Content/GameContent.h"

#include <memory>
#include <optional>
#include <vector>

#include "Config/Bioroot/BioRootConfigTypes.h"
#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/SeedBreeding/SeedBreedingConfigTypes.h"
#include "Config/Shop/ShopConfigTypes.h"
#include "Content/LoadHooks.h"
#include "Content/LocalizationLoadHooks.h"
#include "Content/Scenes/GameplayBioRoot.h"
#include "Content/Scenes/GameplaySaves.h"
#include "Content/Scenes/GameplayScene.h"
#include "Content/Scenes/GameplaySceneCheck.h"
#include "Content/Scenes/InitScene.h"
#include "Content/Scenes/ZombieField.h"
#include "Content/Templates/Defenders.h"
#include "Content/Templates/Zombies.h"
#include "Content/Templates/LoadingCurtain.h"
#include "Content/Templates/LyingItems.h"
#include "Content/Templates/PlantPots.h"
#include "Content/Templates/TutorialRuntime.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/FontLibrary.h"
#include "Infrastructure/Services/Inputs/InputMode.h"
#include "Infrastructure/Services/Quests/QuestConfigTypes.h"
#include "Runtime/Enemy/EnemyConfigTypes.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/UI/Theme/UiThemeConfigTypes.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"

namespace Content {
namespace {

// Every config asset class an asset file may name in its "$type", each area once (the
// registry refuses a name twice), keyed by one of its names.
void RegisterConfigTypes(Engine::AssetTypeRegistry& registry) {
    // Finding the probe name is taken to mean that the whole area is registered. The probe must
    // therefore be a name that the area's own function registers; otherwise a second call would
    // register the area again and be refused.
    const auto once = [&registry](const char* probe, void (*registerArea)(Engine::AssetTypeRegistry&)) {
        if (!registry.Contains(probe)) registerArea(registry);
    };
    once("InventoryItemConfig", &Config::Inventory::RegisterInventoryConfigTypes);
    once("MerchantCatalogConfig", &Config::Shop::RegisterShopConfigTypes);
    once("BioRootEconomyConfig", &Config::Bioroot::RegisterBioRootConfigTypes);
    once("QuestConfig", &Infrastructure::Services::Quests::RegisterQuestConfigTypes);
    once("WaveScheduleConfig", &Runtime::Enemy::RegisterEnemyConfigTypes);
    // A lambda without captures converts to the plain function pointer that the helper takes.
    // Adding a capture would stop this from compiling.
    once("PlantGrowthRecipeConfig", [](Engine::AssetTypeRegistry& r) {
        r.Register<Runtime::Plants::Growing::PlantGrowthRecipeConfig>("PlantGrowthRecipeConfig");
    });
    once("TimeOfDayConfig", [](Engine::AssetTypeRegistry& r) {
        r.Register<Runtime::Environment::TimeOfDayConfig>("TimeOfDayConfig");
    });
    once("GardenLinksConfig", [](Engine::AssetTypeRegistry& r) {
        r.Register<Runtime::UI::Windows::GardenLinksConfig>("GardenLinksConfig");
    });
    once("UiThemeConfig", &Runtime::UI::Theme::RegisterUiThemeConfigTypes);
    once("SeedBreedingCatalogConfig", &Config::SeedBreeding::RegisterSeedBreedingConfigTypes);
}

// Sprites and fonts that assets name, resolved through the host's sprite registry and
// font library. Returns the registry when it is made here, for the art's load hook.
std::shared_ptr<Engine::UI::SpriteRegistry> ProvideUiArtLookups(Engine::Host& host) {
    // Stays null when the host brought its own sprite registry, which tells the caller that no art
    // hook is needed.
    std::shared_ptr<Engine::UI::SpriteRegistry> made;
    if (!host.Find<Engine::UI::SpriteRegistry>()) {
        made = std::make_shared<Engine::UI::SpriteRegistry>();
        host.Provide(made);
    }
    if (!host.Find<Engine::UI::FontLibrary>()) host.Provide(std::make_shared<Engine::UI::FontLibrary>());
    // Only this implementation takes resolvers. With any other kind of resources the lookups are
    // left as they are.
    auto* content = dynamic_cast<Engine::ContentResources*>(host.Find<Engine::IResources>());
    if (!content) return made;
    Engine::UI::SpriteRegistry* sprites = &host.Get<Engine::UI::SpriteRegistry>();
    Engine::UI::FontLibrary* fonts = &host.Get<Engine::UI::FontLibrary>();
    // Both resolvers search at the time of the call, so sprites and fonts added after this point
    // are found too. They hold raw pointers, so the registry and the library must outlive their
    // use by the resources.
    content->SetSpriteResolver([sprites](const std::string& name) { return sprites->Find(name); });
    content->SetFontResolver([fonts](const std::string& name) { return fonts->Find(name); });
    return made;
}

// The host's named resources, with the game's asset classes registered. A host made
// without platform services gets them here.
Engine::IResources& ProvideResources(Engine::Host& host) {
    // Runs before any template is registered. That works because the resources get a lookup
    // function, which searches the host's template library on each call, and not a finished list.
    if (!host.Find<Engine::IResources>()) {
        auto fileSystem = std::make_shared<Engine::LocalFileSystem>();
        auto registry = std::make_shared<Engine::AssetTypeRegistry>();
        Engine::TemplateLibrary* templates = &host.Templates();
        host.Provide<Engine::IResources>(std::make_shared<Engine::ContentResources>(
            *fileSystem, Engine::CombinePath(host.Options().ContentDirectory, "Resources"), *registry,
            [templates](const std::string& name) { return templates->Find(name); }));
        host.Provide<Engine::IFileSystem>(fileSystem);
        host.Provide<Engine::AssetTypeRegistry>(registry);
    }
    // Outside the branch on purpose: a host that came with its own resources needs the game's
    // types as well. Such a host must also have provided an asset type registry, because one is
    // made only together with the resources above.
    RegisterConfigTypes(host.Get<Engine::AssetTypeRegistry>());
    return host.Get<Engine::IResources>();
}

// Logs every scene load for as long as the host keeps it.
struct SceneLoadLog {
    Engine::Subscription Loaded;
};

// The UI's theme and art hooks, then the rest of the game's (Content/LoadHooks.h).
void RegisterAllLoadHooks(std::shared_ptr<Engine::UI::SpriteRegistry> uiArt) {
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "UiThemeResolver.Reset",
                                   &Runtime::UI::Theme::UiThemeResolver::Reset);
    // Without a registry made by this code there is nothing for the art hook to fill, so it is
    // skipped.
    if (uiArt) UiArt::RegisterUiArtLoadHook(std::move(uiArt));
    RegisterLoadHooks();
    RegisterLocalizationLoadHooks();
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "GardenMainMenu.ResetSession",
                                   &Runtime::UI::Windows::GardenMainMenu::ResetSession);
}

} // namespace

void RegisterGameContent(Engine::Host& host) {
    // This has to come first. The art lookups on the next line attach to these resources, and
    // several of the template registrations below take them as an argument.
    Engine::IResources& resources = ProvideResources(host);
    RegisterAllLoadHooks(ProvideUiArtLookups(host));

    // Read only after the art lookups were provided, which guarantees that the host has a sprite
    // registry by now.
    const Engine::UI::SpriteRegistry* art = host.Find<Engine::UI::SpriteRegistry>();
    const Engine::Template& curtain = RegisterLoadingCurtain(host.Templates(), art);
    RegisterUiControlTemplates(host.Templates(), resources);
    RegisterBioRootTemplates(host.Templates());
    RegisterDefenderTemplates(host.Templates(), resources);
    RegisterPlantPotTemplates(host.Templates(), resources);
    RegisterTutorialRuntimeTemplate(host.Templates(), resources);
    // Shared, because the Gameplay builder runs after this function has returned and needs the
    // list each time it runs.
    auto lying = std::make_shared<const std::vector<LyingItemTemplate>>(RegisterLyingItemTemplates(host.Templates(), resources));

    // Init is the first scene the engine loads.
    auto& scenes = host.Scenes();
    // The capture refers to the template itself, not to the local name, so it remains valid after
    // this function returns as long as the template stays at its address.
    scenes.Register("Init", [&curtain, art](Engine::Scene& scene) { BuildInitScene(scene, curtain, art); });
    // The zombies' templates load their drop items, whose icons are painted before the first
    // scene: they are registered when the garden is first built, after that painting.
    auto zombies = std::make_shared<std::optional<ZombieTemplates>>();
    Engine::TemplateLibrary* templates = &host.Templates();
    const Engine::UI::SpriteRegistry* sprites = host.Find<Engine::UI::SpriteRegistry>();
    // The app says which input it runs with; the desktop one unless told.
    const Engine::DesktopInputMode* desktopMode = host.Find<Engine::DesktopInputMode>();
    // Anything other than an explicit Mobile gives PC, including a host without a mode. The choice
    // is made once and copied into the builder, so changing the host's mode later does not affect
    // Gameplay.
    const auto inputMode = desktopMode != nullptr && *desktopMode == Engine::DesktopInputMode::Mobile
                               ? Infrastructure::Services::Inputs::InputMode::Mobile
                               : Infrastructure::Services::Inputs::InputMode::PC;
    scenes.Register("Gameplay", [&resources, zombies, lying, templates, sprites, inputMode](Engine::Scene& scene) {
        // Only the first build registers the zombies; later builds of the scene reuse the stored
        // result. The optional sits behind a shared pointer so that copies of this builder see the
        // same value, and it must be filled before the two calls below that dereference it.
        if (!zombies->has_value()) *zombies = RegisterZombieTemplates(*templates, resources);
        BuildGameplayScene(scene, resources, *templates, sprites, inputMode);
        BuildZombieField(scene, resources, **zombies);
        BuildSaveCoordinator(scene, resources, **zombies, *lying);
        // Comes last, when the garden, the zombie field and the save coordinator have all been
        // built into the scene.
        StopGameplaySceneUnlessItCanRun(scene);
    });
    // The subscription is handed to the host inside a type of its own, because the local objects
    // here are gone once registration ends.
    host.Provide(std::make_shared<SceneLoadLog>(SceneLoadLog{scenes.SceneLoaded.Add([](Engine::Scene& scene, Engine::LoadSceneMode) {
        Engine::Log::Info("Scene '" + scene.Name() + "' loaded");
    })}));
}

} // namespace Content
