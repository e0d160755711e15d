/*
 * Puts the tutorial's markers, entry trigger and bootstrapper into a gameplay scene that is
 * already furnished. BuildGameplayTutorial reads the step configs off the director prototype in
 * the runtime template, collects the marked places with FindMarked, hangs an overlay in the HUD's
 * safe area and turns steps and places into groups of guidance points. A place that is not found
 * becomes a null target without a message, while a missing step and the director's own objections
 * are logged. The installer's references, the named objects and the HUD with its touch controls
 * must therefore exist first; the bootstrapper gets its template last, after the checks.
 */
#include "Content/Scenes/GameplayTutorial.h"

#include <exception>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Content/Scenes/GameplayScene.h"
#include "Content/Scenes/GreenhousePots.h"
#include "Content/Templates/TutorialRuntime.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Infrastructure/Services/Quests/QuestStepTrigger.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Tutorial/Day2ShopTutorialQuestDirector.h"
#include "Runtime/Tutorial/TutorialRuntimeBootstrapper.h"
#include "Runtime/UI/Guidance/EntranceTutorialGuidance.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"
#include "Runtime/UI/Guidance/QuestGuidanceGroup.h"
#include "Runtime/UI/Guidance/TutorialGuidanceController.h"
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Infrastructure::Services::Quests::QuestStepConfig;
using Runtime::UI::Guidance::GuidancePoint;
using Runtime::UI::Guidance::QuestGuidanceGroup;
using StepPtr = std::shared_ptr<const QuestStepConfig>;

Engine::Transform* Named(const Engine::Scene& scene, const char* name) {
    GameObject* object = scene.Find(name, true);
    return object ? &object->GetTransform() : nullptr;
}

// An object without an identity gives an empty id, so callers can compare the result without a
// null check of their own.
std::string SaveIdOf(const GameObject& object) {
    const auto* identity = object.GetComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
    return identity ? identity->Id : std::string();
}

// The scene's things the markers stand on, found among the installer's references.
struct Marked {
    Engine::Transform* Letter = nullptr;
    Engine::Transform* HouseDoor = nullptr;
    Engine::Transform* GreenhouseDoor = nullptr;
    Engine::Transform* Greenhouse = nullptr;
    std::vector<Engine::Transform*> ReadyPots;
    std::vector<Engine::Transform*> GreenhousePots;
    std::vector<Engine::Transform*> DefenderPlaces;
    Engine::Transform* FieldCentre = nullptr;
    Engine::Transform* Cellar = nullptr;
    Engine::Transform* Machine = nullptr;
    Engine::Transform* OutputChest = nullptr;
    Engine::Transform* Computer = nullptr;
    Engine::Transform* DeliveryChest = nullptr;
    Engine::Transform* Workbench = nullptr;
};

// Whatever is not found stays null, or is left out of its list, and nothing is logged here. The
// pointers are borrowed from the scene, and the lists keep the order of the installer's arrays,
// which later numbers the markers.
Marked FindMarked(Engine::Scene& scene, const Runtime::Installers::GameplayInstaller& installer) {
    Marked m;
    if (Engine::Transform* house = Named(scene, "House")) m.Letter = house->Find("Table/Grandfather Letter");
    if (installer.Door) m.HouseDoor = &installer.Door->GetTransform();
    for (Runtime::Doors::SimpleDoor* door : installer.SceneSimpleDoors) {
        // The search does not stop at a match, so if two doors carried this id the later one would
        // be marked.
        if (door && SaveIdOf(door->GetGameObject()) == "greenhouse_door") m.GreenhouseDoor = &door->GetTransform();
    }
    m.Greenhouse = Named(scene, "Greenhouse");
    for (Runtime::Plants::Growing::PlantPot* pot : installer.ScenePlantPots) {
        if (pot == nullptr) continue;
        m.GreenhousePots.push_back(&pot->GetTransform());
        // Searching backwards from position 0 can only match at the very start, so this tests
        // whether the id begins with the prefix. Ready pots are thus a subset of the greenhouse
        // pots, and such a pot is in both lists.
        if (SaveIdOf(pot->GetGameObject()).rfind(ReadyPotIdPrefix, 0) == 0) m.ReadyPots.push_back(&pot->GetTransform());
    }
    for (Runtime::Interactable::Target::PlantPlace::PlantPlace* place : installer.ScenePlantPlaces) {
        if (place == nullptr) continue;
        // Takes lanes 1, 2 and 3 of column 1, so a place in column 1, lane 0 gets no marker. The
        // field centre is the single cell at column 4, lane 2.
        if (place->ColumnIndex() == 1 && place->LaneIndex() >= 1 && place->LaneIndex() <= 3)
            m.DefenderPlaces.push_back(&place->GetTransform());
        if (place->ColumnIndex() == 4 && place->LaneIndex() == 2) m.FieldCentre = &place->GetTransform();
    }
    m.Cellar = Named(scene, "Cellar");
    // Only the first machine is marked. If that entry is null, both the machine and its output
    // chest stay unmarked, even when other machines follow.
    if (!installer.SceneBioRoots.empty() && installer.SceneBioRoots.front() != nullptr) {
        Runtime::Bioroot::BioRootProcessor& machine = *installer.SceneBioRoots.front();
        m.Machine = &machine.GetTransform();
        if (Runtime::Bioroot::BioRootOutputStorage* chest = machine.OutputStorage) m.OutputChest = &chest->GetTransform();
    }
    m.Computer = Named(scene, "Merchant Computer");
    if (installer.SeedBreedingWorkbench) m.Workbench = &installer.SeedBreedingWorkbench->GetTransform();
    if (installer.MerchantDeliveryChest) m.DeliveryChest = &installer.MerchantDeliveryChest->GetTransform();
    return m;
}

// Makes one marker as a child of the group. A null target is allowed: the entrance and cellar
// stairs pass one on purpose and then position the point's own transform instead.
GuidancePoint& Point(GameObject& group, const std::string& name, Engine::Transform* target, glm::vec3 offset,
                     float size = 0.9f) {
    GameObject& object = group.CreateChild(name);
    auto& point = object.AddComponent<GuidancePoint>();
    point.Target = target;
    point.Offset = offset;
    point.WorldSize = size;
    // Called after the assignments so that it sees the final target, offset and size, not the
    // defaults AddComponent left.
    point.OnValidate();
    return point;
}

// The object is named after the step's runtime id, or after the fallback when the step is null. A
// group without a step is still created, so that CheckTutorialContent can report it by that name.
QuestGuidanceGroup& Group(GameObject& root, const StepPtr& step, const char* fallbackName) {
    GameObject& object = root.CreateChild(std::string("Guidance ") + (step ? step->RuntimeId() : std::string(fallbackName)));
    auto& group = object.AddComponent<QuestGuidanceGroup>();
    group.Step = step;
    return group;
}

void PotPoints(GameObject& group, const std::vector<Engine::Transform*>& pots) {
    int index = 0;
    // The index is raised before use, so names start at "Point Pot 1". An empty list simply adds
    // no markers.
    for (Engine::Transform* pot : pots) Point(group, "Point Pot " + std::to_string(++index), pot, {0, 0.75f, 0}, 0.6f);
}

// One group per step, with the markers the quest panel's text points to.
std::vector<QuestGuidanceGroup*> BuildGroups(GameObject& root, const Runtime::Tutorial::Day1TutorialQuestDirector& d,
                                             const Marked& m, Engine::Transform* houseRoot, GuidancePoint*& entrance) {
    // The result lists the groups in the order they are built, and the scene keeps ownership of
    // them. The entrance point also goes out through the reference parameter, because the entrance
    // guidance needs that same marker later.
    std::vector<QuestGuidanceGroup*> groups;
    {
        auto& g = Group(root, d.ReadNoteStep, "ReadNote");
        Point(g.GetGameObject(), "Point Letter", m.Letter, {0, 0.3f, 0}, 0.5f);
        // Outside the house door, where the player starts looking for the way in.
        GuidancePoint& outside = Point(g.GetGameObject(), "Point Entrance", nullptr, {0, 0, 0});
        // The offset is added along world axes: a house at (10, 0, 5) puts the marker at (10, 2.4,
        // 8.4). Turning the house would not carry the marker round with it. Without a house the
        // point stays where it was created.
        if (houseRoot) outside.GetTransform().SetPosition(houseRoot->Position() + glm::vec3(0, 2.4f, 3.4f));
        entrance = &outside;
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.GoToGreenhouseStep, "GoToGreenhouse");
        Point(g.GetGameObject(), "Point Greenhouse Door", m.GreenhouseDoor, {0.5f, 2.3f, 0.3f});
        // The pots are marked along with the door here, and the same pots are marked again in the
        // next step's group, with points of their own.
        PotPoints(g.GetGameObject(), m.ReadyPots);
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.TakePlantsStep, "TakePlants");
        PotPoints(g.GetGameObject(), m.ReadyPots);
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.PlantDefendersStep, "PlantDefenders");
        int index = 0;
        for (Engine::Transform* place : m.DefenderPlaces)
            Point(g.GetGameObject(), "Point Place " + std::to_string(++index), place, {0, 0.5f, 0}, 1.2f);
        groups.push_back(&g);
    }
    // This step has no place to point at, so its group holds no markers. It still joins the list
    // and goes through the same checks as the others.
    groups.push_back(&Group(root, d.SurviveWaveStep, "SurviveWave"));
    {
        auto& g = Group(root, d.CollectBodiesStep, "CollectBodies");
        Point(g.GetGameObject(), "Point Field Centre", m.FieldCentre, {0, 1.0f, 0}, 1.4f);
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.FeedBioRootStep, "FeedBioRoot");
        GuidancePoint& stairs = Point(g.GetGameObject(), "Point Cellar Stairs", nullptr, {0, 0, 0});
        // The lit door frame over the stairs, in the house's back right corner.
        if (m.Cellar) stairs.GetTransform().SetPosition(m.Cellar->Position() + glm::vec3(4.2f, 1.2f, 0.7f));
        Point(g.GetGameObject(), "Point Machine", m.Machine, {0, 1.9f, 0});
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.BuyProcessAcceleratorsStep, "BuyAccelerators");
        Point(g.GetGameObject(), "Point Computer", m.Computer, {0, 1.55f, 0}, 0.6f);
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.CollectProcessAcceleratorsStep, "CollectAccelerators");
        Point(g.GetGameObject(), "Point Delivery Chest", m.DeliveryChest, {0, 1.2f, 0});
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.AccelerateBioRootStep, "AccelerateBioRoot");
        Point(g.GetGameObject(), "Point Machine", m.Machine, {0, 1.9f, 0});
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.CollectBioRootOutputStep, "CollectBioRootOutput");
        Point(g.GetGameObject(), "Point Output Chest", m.OutputChest, {0, 0.8f, 0}, 0.6f);
        groups.push_back(&g);
    }
    // Both steps mark all the greenhouse pots, not just the ready ones. Looping over addresses
    // avoids copying the shared pointers. If both steps were missing, both groups would fall back
    // to the same name.
    for (const StepPtr* step : {&d.StartGrowingPlantStep, &d.AcceleratePlantGrowthStep}) {
        auto& g = Group(root, *step, "Pots");
        PotPoints(g.GetGameObject(), m.GreenhousePots);
        groups.push_back(&g);
    }
    return groups;
}

// Day two: the computer to order, the chest by the road, the workbench to cross at.
void BuildDay2Groups(GameObject& root, const Runtime::Tutorial::Day2ShopTutorialQuestDirector& d, const Marked& m,
                     std::vector<QuestGuidanceGroup*>& groups) {
    {
        // These groups are appended to the day-one list, so one pass of checks covers both days.
        auto& g = Group(root, d.BuyBreedingMaterialsStep, "BuyBreedingMaterials");
        Point(g.GetGameObject(), "Point Computer", m.Computer, {0, 1.55f, 0}, 0.6f);
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.CollectBreedingMaterialsStep, "CollectBreedingMaterials");
        Point(g.GetGameObject(), "Point Delivery Chest", m.DeliveryChest, {0, 1.2f, 0});
        groups.push_back(&g);
    }
    {
        auto& g = Group(root, d.StartBreedingStep, "StartBreeding");
        Point(g.GetGameObject(), "Point Workbench", m.Workbench, {0, 1.6f, 0}, 0.7f);
        groups.push_back(&g);
    }
}

// The go-to-greenhouse step counts when the player steps over the threshold; at that step
// there is nothing to carry, so a trigger on the way in does it.
void BuildGreenhouseTrigger(Engine::Scene& scene, const Runtime::Tutorial::Day1TutorialQuestDirector& director,
                            const Marked& m) {
    // Without a greenhouse there is no trigger, and the player is not tagged below either.
    if (!m.Greenhouse) return;
    GameObject& object = m.Greenhouse->GetGameObject().CreateChild(GreenhouseEntryTriggerName);
    // A negative result means the layer is not defined; the trigger then keeps the layer it was
    // created with.
    if (const int layer = Engine::Layers::NameToLayer("Ignore Raycast"); layer >= 0) object.SetLayer(layer);
    // The position is local to the greenhouse, so the trigger moves and turns with it, unlike the
    // markers placed by world offsets.
    object.GetTransform().SetLocalPosition({0, 1.0f, 1.6f});
    auto& box = object.AddComponent<Engine::BoxCollider>(glm::vec3(1.4f, 2.0f, 1.2f), glm::vec3(0));
    box.SetIsTrigger(true);
    auto& trigger = object.AddComponent<Infrastructure::Services::Quests::QuestStepTrigger>();
    // Quest and step are the director's own configs, so the trigger reports on the same step that
    // the guidance group shows.
    trigger.Quest = director.Quest;
    trigger.Step = director.GoToGreenhouseStep;
    trigger.CompleteOnTriggerEnter = true;
    trigger.RequiredTag = "Player";
    // The trigger asks for this tag, so it is set here and does not rely on the player having been
    // built with it.
    if (Engine::Transform* player = Named(scene, "Player")) player->GetGameObject().SetTag("Player");
}

} // namespace

// Collects messages and changes nothing; an empty result means no problem was found. A null
// director leaves just the check for groups without a step, and null entries in the list are
// skipped.
std::vector<std::string> CheckTutorialContent(const Runtime::Tutorial::Day1TutorialQuestDirector* director,
                                              const Config::Shop::MerchantCatalogConfig* catalog,
                                              const std::vector<QuestGuidanceGroup*>& groups) {
    std::vector<std::string> problems;
    for (const QuestGuidanceGroup* group : groups) {
        if (group != nullptr && !group->Step)
            problems.push_back("Tutorial guidance group '" + group->GetGameObject().Name() + "' has no step.");
    }
    if (director != nullptr) {
        for (std::string& problem : director->CheckContent(catalog, groups)) problems.push_back(std::move(problem));
    }
    return problems;
}

void BuildGameplayTutorial(Engine::Scene& scene, Engine::IResources& resources, const Engine::TemplateLibrary& templates,
                           const Engine::UI::SpriteRegistry* sprites, Runtime::Installers::GameplayInstaller& installer) {
    (void)resources;
    // The director is read from the template's prototype, without creating an instance, just to
    // get at its steps. A missing template and a template without this director end the same way:
    // one error, and nothing is added to the scene.
    const Engine::Template* runtime = templates.Find(TutorialRuntimeTemplateName);
    const auto* director = runtime ? runtime->PrototypeComponent<Runtime::Tutorial::Day1TutorialQuestDirector>() : nullptr;
    if (director == nullptr) {
        Engine::Log::Error("Gameplay scene: the tutorial runtime template '" + std::string(TutorialRuntimeTemplateName) +
                           "' is missing; the day-one tutorial does not run.");
        return;
    }
    const Marked marked = FindMarked(scene, installer);

    GameObject& guidanceObject = scene.CreateGameObject(TutorialGuidanceName);
    auto& controller = guidanceObject.AddComponent<Runtime::UI::Guidance::TutorialGuidanceController>();
    // The overlay's badges are HUD graphics: it lies over the HUD's safe area.
    const std::vector<Runtime::UI::Windows::MainWindow*> huds = scene.FindAll<Runtime::UI::Windows::MainWindow>(true);
    // Only the first main window found is used, and both a scene without one and a window without
    // a safe area lead to the error branch below.
    Engine::Transform* safeArea = huds.empty() ? nullptr : huds.front()->GetTransform().Find("Safe Area");
    if (safeArea != nullptr) {
        GameObject& overlayObject = Engine::UI::UiFactory::CreateUiObject(TutorialGuidanceOverlayName, safeArea->GetGameObject());
        auto& rect = *overlayObject.GetComponent<Engine::UI::RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        auto& overlay = overlayObject.AddComponent<Runtime::UI::Guidance::TutorialGuidanceOverlay>();
        // A missing sprite is logged, but the overlay is still built and wired up.
        overlay.markerSprite = sprites ? sprites->Find(UiArt::GuidanceRingSprite) : nullptr;
        if (overlay.markerSprite == nullptr) Engine::Log::Error("Gameplay scene: the tutorial markers' ring sprite is missing.");
        if (installer.PlayerCamera) overlay.Construct(installer.PlayerCamera);
        // The badges keep off the HUD's panels and the touch controls.
        for (Engine::Transform* child : safeArea->Children()) {
            // The overlay was just created under the safe area, so it is among these children.
            // Without this skip it would be told to keep its badges off its own full area.
            if (child == &overlayObject.GetTransform()) continue;
            if (auto* panel = child->GetGameObject().GetComponent<Engine::UI::RectTransform>())
                overlay.keepOutPanels.emplace_back(panel);
        }
        // The touch controls lie beside the safe area, not inside it, so the loop above does not
        // reach them. Only the stick and the two buttons are listed: the look and movement areas
        // cover half and a quarter of the screen and would leave the badges little room. The names
        // must match those given in BuildGameplayTouchControls, since a control that is not found
        // is passed over silently.
        if (Engine::Transform* touch = huds.front()->GetTransform().Find("Touch Controls")) {
            for (const char* name : {"Joystick", "Jump Button", "Run Button"}) {
                Engine::Transform* control = touch->Find(name);
                if (auto* panel = control ? control->GetGameObject().GetComponent<Engine::UI::RectTransform>() : nullptr)
                    overlay.keepOutPanels.emplace_back(panel);
            }
        }
        controller.Overlay = &overlay;
    } else {
        // The controller then keeps no overlay from here, but groups, trigger and bootstrapper are
        // still built.
        Engine::Log::Error("Gameplay scene: the HUD has no 'Safe Area'; the tutorial markers are not drawn.");
    }

    GameObject& groupsRoot = scene.CreateGameObject(TutorialGuidanceGroupsName);
    GuidancePoint* entrance = nullptr;
    Engine::Transform* house = Named(scene, "House");
    std::vector<QuestGuidanceGroup*> groups = BuildGroups(groupsRoot, *director, marked, house, entrance);
    // Day two is optional: a template without that director adds no groups and logs nothing.
    if (const auto* day2 = runtime->PrototypeComponent<Runtime::Tutorial::Day2ShopTutorialQuestDirector>())
        BuildDay2Groups(groupsRoot, *day2, marked, groups);

    GameObject& entranceObject = scene.CreateGameObject(EntranceTutorialGuidanceName);
    auto& entranceGuidance = entranceObject.AddComponent<Runtime::UI::Guidance::EntranceTutorialGuidance>();
    entranceGuidance.Door = installer.Door;
    // This is the marker made inside the read-note group, shared and not copied, so BuildGroups
    // has to run before this line.
    entranceGuidance.EntrancePoint = entrance;
    entranceGuidance.ReadNoteStep = director->ReadNoteStep;

    BuildGreenhouseTrigger(scene, *director, marked);

    // The groups stand before the bootstrapper, so they are registered when the director
    // first asks for the marked places.
    GameObject& bootstrapperObject = scene.CreateGameObject(TutorialRuntimeBootstrapperName);
    auto& bootstrapper = bootstrapperObject.AddComponent<Runtime::Tutorial::TutorialRuntimeBootstrapper>();
    // Passing no director limits this call to groups without a step, whose messages are only
    // logged. The director's own check is run separately below because its result alone decides
    // whether the template is handed over.
    for (const std::string& problem : CheckTutorialContent(nullptr, nullptr, groups)) Engine::Log::Error(problem);
    // Judged on the prototype together with the finished groups and the merchant's catalogue, so
    // it has to follow the building of both days' groups.
    const std::vector<std::string> refused = director->CheckContent(installer.MerchantCatalog.get(), groups);
    for (const std::string& problem : refused) Engine::Log::Error(problem);
    // A director that would fail its steps is refused: the garden plays without it.
    if (refused.empty()) bootstrapper.RuntimeTemplate = runtime;
}

} // namespace Content
