/*
 * Sets up the zombies' side of the garden: an enemy spawner with five lane paths, a wave director
 * that uses it, and a mower with a placement marker in every lane. BuildZombieField first looks up
 * the scene's GameplayInstaller, since everything built here is reported to it through raw
 * pointers to components the scene owns. Positions come from GardenField, so the paths and mowers
 * stay in line with the plant places. A config that fails to load is logged and left unset while
 * the building goes on.
 */
#include "Content/Scenes/ZombieField.h"

#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/GrassCutters/GrassCutterPlacementMarker.h"
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PrimitiveType;

constexpr const char* WaveScheduleName = "Waves/WaveSchedule";
constexpr const char* GrassCutterItemName = "Items/Tools/GrassCutter";

using Looks::Lit;
using Scenery::Shape;

// Makes an empty child that serves only as a point. The position is a world position, whatever the
// parent's own place, and the returned transform belongs to the new child.
Engine::Transform& Marker(GameObject& parent, const std::string& name, const glm::vec3& position) {
    GameObject& point = parent.CreateChild(name);
    point.GetTransform().SetPosition(position);
    return point.GetTransform();
}

// Looks only at components on the root objects themselves, not at their children, and returns the
// first installer found or null.
Runtime::Installers::GameplayInstaller* FindInstaller(Engine::Scene& scene) {
    for (GameObject* root : scene.RootGameObjects())
        if (auto* installer = root->GetComponent<Runtime::Installers::GameplayInstaller>()) return installer;
    return nullptr;
}

// The mower's look: a red body with a blade deck and wheels.
void MowerModel(GameObject& mower) {
    const auto red = Lit("Mower Red", {0.85f, 0.12f, 0.1f, 1});
    const auto dark = Lit("Mower Dark", {0.12f, 0.12f, 0.14f, 1});
    Shape(mower, PrimitiveType::Cube, "Body", red, {0, 0.35f, 0}, {0.9f, 0.4f, 0.7f});
    Shape(mower, PrimitiveType::Cube, "Deck", dark, {0, 0.12f, 0.1f}, {1.1f, 0.12f, 0.9f});
    Shape(mower, PrimitiveType::Cube, "Handle", dark, {0, 0.75f, -0.55f}, {0.7f, 0.08f, 0.08f});
    // Two values of x by two of z give the four wheels.
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.3f, 0.35f}) Shape(mower, PrimitiveType::Cylinder, "Wheel", dark, {x, 0.12f, z}, {0.1f, 0.12f, 0.24f});
}

// One object carries both the spawner and the director. The director needs the spawner's address,
// so the spawner is made first.
void BuildSpawner(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer, Engine::IResources& resources,
                  const ZombieTemplates& templates) {
    GameObject& root = scene.CreateGameObject("Enemy Spawner");
    auto& spawner = root.AddComponent<Runtime::Enemy::Spawning::EnemySpawner>();
    spawner.DefaultEnemyTemplate = templates.Basic;
    spawner.saveEnemyTemplates = templates.All();
    for (int lane = 0; lane < GardenField::Lanes; ++lane) {
        // Lane 0 is at x = -5, lane 2 at -5 + 2.5 * 2 = 0 and lane 4 at 5.
        const float x = GardenField::LaneX(lane);
        GameObject& laneObject = root.CreateChild("Lane " + std::to_string(lane));
        Runtime::Enemy::Spawning::EnemyLanePath path;
        // The path runs from z = 16 down to z = -3, towards the house.
        path.SpawnPoint = &Marker(laneObject, "Spawn", {x, 0, GardenField::SpawnZ});
        path.LineEndPoint = &Marker(laneObject, "End", {x, 0, GardenField::LaneEndZ});
        // Points are added from the house outwards, against the walking direction, so that the
        // index in the list equals the column number. Column 0 is at z = -1.5 and column 8 at -1.5
        // + 1.8 * 8 = 12.9, still short of the spawn point.
        for (int column = 0; column < GardenField::Columns; ++column)
            path.ColumnPoints.push_back(&Marker(laneObject, "Column " + std::to_string(column), GardenField::PlaceCentre(lane, column)));
        // The list takes a copy, so the path has to be complete by now; the points it refers to
        // stay owned by the lane object.
        spawner.Lanes.push_back(path);
    }
    // One shared step along the path in front of the door, on the ground layer.
    GameObject& approach = root.CreateChild("Door Approach");
    approach.SetLayer(0);
    // All lanes share this one point at x = 0. It lies 0.7 beyond the lane ends, on the house
    // side.
    spawner.DoorApproachPoints = {&Marker(approach, "Approach", {0, 0, -3.7f})};
    installer.EnemySpawner = &spawner;

    auto& director = root.AddComponent<Runtime::Enemy::Spawning::WaveDirector>();
    director.Spawner = &spawner;
    // A failed load leaves the schedule unset, yet the director is still handed to the installer
    // below, so its users can meet one without a schedule.
    try {
        director.Schedule = resources.Load<Runtime::Enemy::Spawning::WaveScheduleConfig>(WaveScheduleName);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Loading the Gameplay scene's wave schedule");
    }
    installer.WaveDirector = &director;
}

// The mower and its marker are separate children of the same root at the same spot, so the marker
// does not depend on the mower's own object staying there.
void BuildMowers(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer, Engine::IResources& resources) {
    GameObject& root = scene.CreateGameObject("Lane Mowers");
    auto& placement = root.AddComponent<Runtime::GrassCutters::GrassCutterPlacementService>();
    // As with the wave schedule, a failure leaves the item unset and the mowers are built all the
    // same.
    try {
        placement.Item = resources.Load<Config::Inventory::Item::InventoryItemConfig>(GrassCutterItemName);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Loading the lane-mower item");
    }
    installer.GrassCutterPlacementService = &placement;
    // Made once before the loop, so the ghosts of all lanes share these two materials.
    const auto green = Lit("Mower Ghost Green", {0.2f, 0.9f, 0.3f, 0.45f}, true);
    const auto red = Lit("Mower Ghost Red", {0.95f, 0.2f, 0.15f, 0.45f}, true);
    for (int lane = 0; lane < GardenField::Lanes; ++lane) {
        const float x = GardenField::LaneX(lane);
        GameObject& mowerObject = root.CreateChild("Mower " + std::to_string(lane));
        // At z = -2.6 the mower stands 1.1 behind the centre of column 0 and 0.4 in front of the
        // lane's end.
        mowerObject.GetTransform().SetPosition({x, 0, GardenField::MowerZ});
        mowerObject.AddComponent<Engine::BoxCollider>(glm::vec3(1.1f, 0.8f, 1.0f), glm::vec3(0, 0.4f, 0));
        MowerModel(mowerObject);
        auto& mower = mowerObject.AddComponent<Runtime::GrassCutters::GrassCutter>();
        // Built from the lane number alone, so a lane's mower gets the same id each time the scene
        // is built, for example "mower-lane-3".
        mower.Id = "mower-lane-" + std::to_string(lane);
        mower.LaneIndex = lane;
        mower.ActivationDistance = GardenField::MowerActivationDistance;
        // Past the lane's spawn point, so the mower clears the whole lane.
        mower.EndPoint = &Marker(root, "Mower End " + std::to_string(lane), {x, 0, GardenField::SpawnZ + 1.5f});
        installer.SceneGrassCutters.push_back(&mower);

        GameObject& markerObject = root.CreateChild("Mower Marker " + std::to_string(lane));
        markerObject.GetTransform().SetPosition({x, 0, GardenField::MowerZ});
        // A trigger, unlike the mower's own collider: it can be detected without blocking
        // anything, and it is a little wider than the mower at 1.2 against 1.1.
        markerObject.AddComponent<Engine::BoxCollider>(glm::vec3(1.2f, 0.6f, 1.2f), glm::vec3(0, 0.3f, 0)).SetIsTrigger(true);
        auto& marker = markerObject.AddComponent<Runtime::GrassCutters::GrassCutterPlacementMarker>();
        marker.Cutter = &mower;
        GameObject& available = markerObject.CreateChild("Available");
        // Both ghosts have the same place and size, so switching between them changes only the
        // colour.
        Shape(available, PrimitiveType::Cube, "Ghost", green, {0, 0.35f, 0}, {1.0f, 0.5f, 0.8f});
        GameObject& unavailable = markerObject.CreateChild("Unavailable");
        Shape(unavailable, PrimitiveType::Cube, "Ghost", red, {0, 0.35f, 0}, {1.0f, 0.5f, 0.8f});
        marker.AvailableVisual = &available;
        marker.UnavailableVisual = &unavailable;
        // Both ghosts start hidden, and the marker holds their addresses so that one can be shown
        // later.
        available.SetActive(false);
        unavailable.SetActive(false);
        placement.Markers.push_back(&marker);
    }
}

} // namespace

// The installer must already sit on a root object when this is called. Without one the function
// logs an error and returns before adding anything to the scene.
void BuildZombieField(Engine::Scene& scene, Engine::IResources& resources, const ZombieTemplates& templates) {
    Runtime::Installers::GameplayInstaller* installer = FindInstaller(scene);
    if (installer == nullptr) {
        Engine::Log::Error("The Gameplay scene has no GameplayInstaller; the zombie field is left out.");
        return;
    }
    BuildSpawner(scene, *installer, resources, templates);
    BuildMowers(scene, *installer, resources);
}

} // namespace Content
