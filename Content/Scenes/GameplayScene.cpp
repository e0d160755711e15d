/*
 * Assembles the garden scene in code, from sky, sun and calendar to terrain, quests and screen
 * interface. BuildGameplayScene creates the GameplayInstaller early and hands it to the builders,
 * which store pointers to what they made in its fields; later builders read some of those fields,
 * so the order of calls matters. Several asset loads are caught and logged, leaving a null or
 * shorter list behind instead of ending the build. A closing check goes over the filled installer
 * and logs what it finds.
 */
#include "Content/Scenes/GameplayScene.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include "Content/Scenes/GameplayBioRoot.h"
#include "Content/Scenes/GameplayGiftQuests.h"
#include "Content/Scenes/GameplayHomestead.h"
#include "Content/Scenes/GameplayMerchant.h"
#include "Content/Scenes/GameplayMerchantWindows.h"
#include "Content/Scenes/GameplaySceneCheck.h"
#include "Content/Scenes/GameplaySeedBreeding.h"
#include "Content/Scenes/GameplayTutorial.h"
#include "Content/Scenes/GameplayTouchControls.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Content/Scenes/GameplayInventoryWindow.h"
#include "Content/Scenes/GameplayWindows.h"
#include "Content/Scenes/GardenField.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/Core/Log.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/NightGardenLighting.h"
#include "Runtime/Environment/Performance/ForestPerformanceController.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::PrimitiveType;
using MaterialPtr = std::shared_ptr<Material>;

using Looks::Lit;
using Scenery::Pi;
using Scenery::StaticShape;

// Small deterministic sequence so the forest is the same on every start.
class Scatter {
public:
    // The seed fixes the whole sequence, so an added or removed draw shifts all values after it.
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    // Unsigned overflow wraps the state modulo 2^32, which the generator relies on. Dropping the
    // low 8 bits, the least random ones in such a sequence, leaves 24 bits that a float holds
    // exactly, so the result is at least 0 and below 1. From state 0 the next state is 1013904223,
    // shifted to 3960563, which gives about 0.236.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    // Uses up one draw per call.
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state_;
};

MaterialPtr MakeSky() {
    auto sky = Material::Create("Garden Sky", Engine::MaterialShader::Sky);
    sky->SetColor("_DayTopColor", {0.25f, 0.48f, 0.86f, 1.0f});
    sky->SetColor("_DayHorizonColor", {0.72f, 0.84f, 0.95f, 1.0f});
    sky->SetColor("_NightTopColor", {0.01f, 0.015f, 0.05f, 1.0f});
    sky->SetColor("_NightHorizonColor", {0.05f, 0.07f, 0.16f, 1.0f});
    sky->SetColor("_GroundColor", {0.2f, 0.22f, 0.18f, 1.0f});
    return sky;
}

void BuildGround(Engine::Scene& scene) {
    GameObject& ground = scene.CreateGameObject("Ground");
    // The meadow and the path lie under everything: they take shadows but throw none.
    // Four pieces around the house's footprint (x -5..5, z -11..-5), which the cellar is under.
    const auto meadow = Lit("Meadow", {0.33f, 0.52f, 0.22f, 1.0f});
    struct Piece {
        glm::vec3 centre;
        glm::vec2 size;
    };
    // The pieces meet edge to edge and leave the footprint open. The first covers z -165 to -11
    // and the second z -5 to 160, both x -160 to 160. The last two fill z -11 to -5 on either
    // side, from x -160 to -5 and from 5 to 160. Moving the house means changing all four.
    for (const Piece piece : {Piece{{0, 0, -88.0f}, {320.0f, 154.0f}}, Piece{{0, 0, 77.5f}, {320.0f, 165.0f}},
                              Piece{{-82.5f, 0, -8.0f}, {155.0f, 6.0f}}, Piece{{82.5f, 0, -8.0f}, {155.0f, 6.0f}}}) {
        // A plane spans 10 units at scale 1, so sizes are divided by 10: 320 by 154 becomes a
        // scale of 32 by 15.4.
        StaticShape(ground, PrimitiveType::Plane, "Meadow", meadow, piece.centre,
                    {piece.size.x / 10.0f, 1.0f, piece.size.y / 10.0f})
            .GetComponent<Engine::MeshRenderer>()
            ->SetShadowCasting(Engine::ShadowCastingMode::Off);
    }
    // The slab is 0.02 thick with its centre at 0.01, so its top lies just above the meadow and
    // the two surfaces do not flicker against each other.
    StaticShape(ground, PrimitiveType::Cube, "Path", Lit("Path", {0.62f, 0.53f, 0.38f, 1.0f}), {0, 0.01f, 2.0f},
                {2.0f, 0.02f, 24.0f})
        .GetComponent<Engine::MeshRenderer>()
        ->SetShadowCasting(Engine::ShadowCastingMode::Off);
    // The garden field's beds are its plant places (GardenField).
}

void BuildFence(Engine::Scene& scene) {
    // Named so the forest keeps the trees nearest it drawn.
    GameObject& fence = scene.CreateGameObject("Fence");
    const auto wood = Lit("Fence Wood", {0.55f, 0.4f, 0.25f, 1.0f});
    // The greenhouse behind the house stays inside.
    const float minX = -15.0f, maxX = 15.0f, minZ = -21.0f, maxZ = 17.0f;
    // Builds one straight run of posts with two rails. The ends must differ along x or z alone,
    // because the rails are scaled along an axis and not rotated.
    const auto side = [&](const std::string& name, glm::vec3 from, glm::vec3 to) {
        GameObject& part = fence.CreateChild(name);
        const glm::vec3 span = to - from;
        const float length = std::sqrt(span.x * span.x + span.z * span.z);
        // This counts the gaps, and the inclusive loop sets one post more. The 30 long north side
        // gets 12 gaps and 13 posts 2.5 apart; the 38 long west side gets 15 gaps, stretched to
        // about 2.53. A side must be at least 2.5 long, since the count is also the divisor below.
        const int posts = static_cast<int>(length / 2.5f);
        for (int i = 0; i <= posts; ++i) {
            const glm::vec3 at = from + span * (static_cast<float>(i) / static_cast<float>(posts));
            StaticShape(part, PrimitiveType::Cube, "Post", wood, at + glm::vec3(0, 0.6f, 0), {0.18f, 1.2f, 0.18f});
        }
        const glm::vec3 middle = (from + to) * 0.5f;
        const bool alongX = std::fabs(span.x) > std::fabs(span.z);
        const glm::vec3 railScale = alongX ? glm::vec3(length, 0.1f, 0.06f) : glm::vec3(0.06f, 0.1f, length);
        StaticShape(part, PrimitiveType::Cube, "Rail Low", wood, middle + glm::vec3(0, 0.45f, 0), railScale);
        StaticShape(part, PrimitiveType::Cube, "Rail High", wood, middle + glm::vec3(0, 0.95f, 0), railScale);
    };
    side("North", {minX, 0, maxZ}, {maxX, 0, maxZ});
    side("West", {minX, 0, minZ}, {minX, 0, maxZ});
    side("East", {maxX, 0, minZ}, {maxX, 0, maxZ});
    // The two south runs stop at x -2 and 2, which leaves an opening 4 wide.
    side("South West", {minX, 0, minZ}, {-2.0f, 0, minZ});
    side("South East", {2.0f, 0, minZ}, {maxX, 0, minZ});
}

void BuildLanterns(Engine::Scene& scene) {
    GameObject& root = scene.CreateGameObject("Lanterns");
    // One component on the root holds the lamps and glass of all the lanterns; the loop below
    // fills its lists.
    auto& lighting = root.AddComponent<Runtime::Environment::NightGardenLighting>();
    // Our renderer's point lights fall off with the square of the distance; these keep a
    // lantern's pool of light on the path without washing out the beds.
    lighting.intensity = 3.5f;
    lighting.lightRange = 8.0f;
    const auto pole = Lit("Lantern Pole", {0.12f, 0.12f, 0.13f, 1.0f});
    const auto glass = Lit("Lantern Glass", {1.0f, 0.92f, 0.75f, 1.0f});
    // Two pairs stand just outside the path's edges at x -1 and 1, and the last lantern stands at
    // its far end, z 14.
    const glm::vec3 spots[] = {{-1.25f, 0, -3.0f}, {1.25f, 0, -3.0f}, {-1.25f, 0, 6.0f}, {1.25f, 0, 6.0f}, {0, 0, 14.0f}};
    int index = 0;
    for (const glm::vec3& spot : spots) {
        GameObject& lantern = root.CreateChild("Lantern " + std::to_string(++index));
        lantern.GetTransform().SetPosition(spot);
        // A cylinder is 2 units high at scale 1, so a y scale of 1.1 centred at 1.1 reaches from
        // the ground to 2.2, just inside the glass.
        StaticShape(lantern, PrimitiveType::Cylinder, "Pole", pole, {0, 1.1f, 0}, {0.1f, 1.1f, 0.1f});
        GameObject& pane =
            StaticShape(lantern, PrimitiveType::Sphere, "Glass", glass, {0, 2.35f, 0}, {0.38f, 0.45f, 0.38f});
        GameObject& bulb = lantern.CreateChild("Light");
        bulb.GetTransform().SetLocalPosition({0, 2.35f, 0});
        auto& light = bulb.AddComponent<Engine::Light>(Engine::LightType::Point);
        // Both lists grow together, so the same index means the same lantern in each. A lantern
        // without one of the two would shift the pairs after it.
        lighting.lamps.emplace_back(&light);
        lighting.glassRenderers.emplace_back(pane.GetComponent<Engine::MeshRenderer>());
    }
}

void BuildForest(Engine::Scene& scene) {
    GameObject& forest = scene.CreateGameObject("Forest");
    forest.AddComponent<Runtime::Environment::Performance::ForestPerformanceController>();
    const auto bark = Lit("Bark", {0.36f, 0.25f, 0.16f, 1.0f});
    const std::vector<MaterialPtr> crowns{Lit("Pine Leaves", {0.13f, 0.33f, 0.17f, 1.0f}),
                                          Lit("Oak Leaves", {0.24f, 0.45f, 0.18f, 1.0f}),
                                          Lit("Birch Leaves", {0.38f, 0.55f, 0.22f, 1.0f})};
    // Changing this seed, or the number or order of draws in the loop, moves the trees.
    Scatter scatter(20240611u);
    const glm::vec3 centre{0, 0, 2.0f};
    for (int i = 0; i < 260; ++i) {
        const float angle = scatter.Between(0.0f, 2.0f * Pi);
        // Multiplying two draws crowds the trees towards the inner edge: two draws of 0.5 give 26
        // + 32.5 = 58.5 before the last spread of up to 6. No tree stands closer than 26 to the
        // centre.
        const float radius = 26.0f + 130.0f * scatter.Next() * scatter.Next() + scatter.Between(0.0f, 6.0f);
        const glm::vec3 at = centre + glm::vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius);
        const float height = scatter.Between(4.0f, 9.0f);
        GameObject& tree = forest.CreateChild("Tree " + std::to_string(i + 1));
        tree.GetTransform().SetPosition(at);
        tree.GetTransform().SetEulerAngles({0, scatter.Between(0.0f, 360.0f), 0});
        // For a height of 8 the trunk is centred at 2.4 and ends at 4.8. A round crown then spans
        // 3.6 to 7.6, so it covers the trunk's top.
        StaticShape(tree, PrimitiveType::Cylinder, "Trunk", bark, {0, height * 0.3f, 0}, {0.45f, height * 0.3f, 0.45f});
        // With three materials, index 0 falls on the same trees as the pine shape below. Adding or
        // reordering crowns would give pines other leaves.
        const auto& leaves = crowns[static_cast<std::size_t>(i) % crowns.size()];
        if (i % 3 == 0) {
            // A pine: two stacked cones made of squashed spheres.
            StaticShape(tree, PrimitiveType::Sphere, "Crown Low", leaves, {0, height * 0.55f, 0},
                        {height * 0.5f, height * 0.45f, height * 0.5f});
            StaticShape(tree, PrimitiveType::Sphere, "Crown High", leaves, {0, height * 0.85f, 0},
                        {height * 0.32f, height * 0.4f, height * 0.32f});
        } else {
            StaticShape(tree, PrimitiveType::Sphere, "Crown", leaves, {0, height * 0.7f, 0},
                        {height * 0.6f, height * 0.5f, height * 0.6f});
        }
    }
}

// Stores the controller on the installer even when no quest loaded, so readers must allow for an
// empty list as well as for a null controller.
void BuildQuests(Engine::Scene& scene, Engine::IResources& resources,
                 Runtime::Installers::GameplayInstaller& installer) {
    using Infrastructure::Services::Quests::QuestConfig;
    auto& quests = scene.CreateGameObject("QuestController").AddComponent<Infrastructure::Services::Quests::QuestController>();
    // Configuration order: day one, then day two, which waits for it.
    for (const char* name : {Day1TutorialQuestName, Day2ShopTutorialQuestName}) {
        // Catching inside the loop lets one quest fail without losing the other. The failed one is
        // left out, not kept as null, so positions in the list can shift.
        try {
            quests.Quests.push_back(resources.Load<QuestConfig>(name));
        } catch (const std::exception& error) {
            // The garden still loads without its tutorial; the log says which asset broke.
            Engine::Log::Exception(error, std::string("Loading the Gameplay scene's quest ") + name);
        }
    }
    installer.QuestController = &quests;
}

// The game's look for every window and HUD panel of the garden.
void BuildUiTheme(Engine::Scene& scene, Engine::IResources& resources) {
    using namespace Runtime::UI::Theme;
    GameObject& root = scene.CreateGameObject("UiTheme");
    // An exception from this load is not caught here, unlike those of the quests, and ends the
    // scene build.
    root.AddComponent<UiThemeProvider>().SetTheme(resources.Load<UiThemeConfig>(GameUiThemeName));
}

// The screen interface: the menu first, the HUD and lose windows, the shared close button.
void BuildScreenUi(Engine::Scene& scene, Engine::IResources& resources, const Engine::TemplateLibrary& templates,
                   const Engine::UI::SpriteRegistry* sprites, Runtime::Installers::GameplayInstaller& installer) {
    // Any of the returned windows may be null, so the steps below test the ones they use.
    const GameplayWindows windows = BuildGameplayWindows(scene, templates, resources, sprites);
    installer.WindowsController = windows.Controller;
    installer.SeedBreedingWindow = windows.SeedBreeding;
    installer.WorldInspectCloseButton = windows.CloseButton;
    installer.UICamera = windows.UiCamera;
    installer.PlayerInventoryWindow = windows.Inventory;
    // Reads the catalog from the installer, so the builder that sets it has to run before the
    // screen interface.
    if (windows.Inventory && installer.MerchantCatalog) SetInventoryProducts(*windows.Inventory, *installer.MerchantCatalog);
    if (windows.Canvas && windows.Controller) {
        const GameplayMerchantWindows merchant = BuildGameplayMerchantWindows(scene, templates, sprites, *windows.Canvas);
        // The casts give both windows one common type, which the braced list needs. Null windows
        // are left out of the controller's list.
        for (Runtime::UI::Windows::WindowBase* window : {static_cast<Runtime::UI::Windows::WindowBase*>(merchant.Shop),
                                                         static_cast<Runtime::UI::Windows::WindowBase*>(merchant.Chest)}) {
            if (window) windows.Controller->windows.emplace_back(window);
        }
        installer.MerchantShopWindow = merchant.Shop;
        installer.DeliveryChestWindow = merchant.Chest;
    }
    if (windows.Inventory) SetInventorySeedCatalog(*windows.Inventory, installer.SeedBreedingCatalog);
    if (windows.SeedBreeding) FitSeedCatalogCells(*windows.SeedBreeding, installer.SeedBreedingCatalog.get());
    if (windows.Hud != nullptr) BuildGameplayTouchControls(windows.Hud->GetGameObject(), sprites);
    // The HUD's parent serves as the canvas for this window. Without a HUD, a parent or a
    // controller the installer's field keeps its earlier value.
    if (windows.Hud != nullptr && windows.Controller != nullptr && windows.Hud->GetTransform().Parent() != nullptr)
        installer.BioRootInventoryWindow = &BuildBioRootWindow(scene, templates, resources,
                                                               windows.Hud->GetTransform().Parent()->GetGameObject(),
                                                               *windows.Controller);
}

} // namespace

// The caller keeps ownership of the scene, resources, templates and sprites. Pointers stored here
// refer to components held by scene objects, so they stay usable after the function returns.
void BuildGameplayScene(Engine::Scene& scene, Engine::IResources& resources, const Engine::TemplateLibrary& templates,
                        const Engine::UI::SpriteRegistry* sprites, Infrastructure::Services::Inputs::InputMode inputMode) {
    using namespace Runtime::Environment;

    // Stays null if the load fails, and the controller below receives that null.
    std::shared_ptr<const TimeOfDayConfig> timeOfDayConfig;
    try {
        timeOfDayConfig = resources.Load<TimeOfDayConfig>(TimeOfDayConfigName);
    } catch (const std::exception& error) {
        // The rest of the garden still loads; the composition root reports the gap.
        Engine::Log::Exception(error, "Loading the Gameplay scene's time of day");
    }

    // The skybox is set through a static call on the render settings, not on this scene's objects.
    Engine::RenderSettings::SetSkybox(MakeSky());

    GameObject& sunObject = scene.CreateGameObject("Sun");
    auto& sun = sunObject.AddComponent<Engine::Light>(Engine::LightType::Directional);
    sun.SetShadows(Engine::LightShadows::Soft);
    sun.SetShadowStrength(0.75f);

    GameObject& calendarObject = scene.CreateGameObject("Calendar");
    auto& timeOfDay = calendarObject.AddComponent<TimeOfDayController>();
    timeOfDay.Config = timeOfDayConfig;
    timeOfDay.Sun = &sun;
    auto& calendar = calendarObject.AddComponent<GameCalendar>();
    calendar.TimeOfDay = &timeOfDay;
    calendar.InitialDay = 1;
    calendar.AdvanceTime = true;
    calendar.SetTimeScale(1.0f);

    // Created before the builders because they write to it. It sits on a root object of its own,
    // where a search over the scene's roots can find it.
    auto& installer = scene.CreateGameObject("GameplayInstaller").AddComponent<Runtime::Installers::GameplayInstaller>();
    installer.GameCalendar = &calendar;
    installer.InputMode = inputMode;
    try {
        installer.ItemQualityBalance =
            resources.Load<Config::Inventory::Item::ItemQualityBalanceConfig>(ItemQualityBalanceName);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Loading the Gameplay scene's item qualities");
    }

    // Builders that take the installer add to it in turn. Quests, theme and screen interface
    // follow the world objects, and the tutorial and gift quests come after the interface, so what
    // they read from the installer is already there.
    BuildGround(scene);
    BuildGardenField(scene, installer);
    BuildFence(scene);
    AddGardenColliders(scene);
    BuildHomestead(scene, resources, installer);
    BuildBioRootCellar(scene, installer);
    BuildMerchant(scene, resources, installer);
    BuildLanterns(scene);
    BuildForest(scene);
    BuildQuests(scene, resources, installer);
    BuildUiTheme(scene, resources);
    BuildScreenUi(scene, resources, templates, sprites, installer);
    BuildGameplayTutorial(scene, resources, templates, sprites, installer);
    BuildGiftQuests(scene, resources, installer);

    // Runs after all the builders, since an earlier check would see fields not yet filled.
    // Problems are logged and the scene is still handed over.
    for (const std::string& problem : CheckGameplayScene(installer)) Engine::Log::Error(problem);
}

} // namespace Content
