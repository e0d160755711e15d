/*
 * Fills the greenhouse with six plant pots in a row and a bench with six places for further pots.
 * BuildGreenhousePots runs the two steps; both add child objects under the greenhouse and leave
 * raw pointers on the installer, which the scene objects own and must outlive. The pots go into
 * its list of scene pots, while the bench hands over one placement service that in turn lists the
 * markers of its places.
 */
#include "Content/Scenes/GreenhousePots.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Content/Templates/PlantPots.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PrimitiveType;
using MaterialPtr = std::shared_ptr<Engine::Material>;

using Looks::Lit;
using Scenery::Shape;

// The first three of the six are ripe and the rest empty, and the loop index decides name, save
// id, place and starting state together.
void BuildScenePots(GameObject& greenhouse, Engine::IResources& resources,
                    Runtime::Installers::GameplayInstaller& installer) {
    for (int i = 0; i < 6; ++i) {
        const bool ripe = i < 3;
        // Both groups count from 1: index 1 gives "Ready Pea Shooter Pot 2", index 4 gives 4 - 2,
        // so "Empty Pot 2".
        const std::string number = std::to_string(ripe ? i + 1 : i - 2);
        GameObject& object = greenhouse.CreateChild((ripe ? "Ready Pea Shooter Pot " : "Empty Pot ") + number);
        // The row is centred on x = 0, from -1.9 for index 0 to -1.9 + 0.76 * 5 = 1.9 for index 5.
        object.GetTransform().SetLocalPosition({-1.9f + 0.76f * static_cast<float>(i), 0.8f, -1.7f});
        Runtime::Plants::Growing::PlantPot& pot = BuildPlantPot(object, resources);
        if (ripe) pot.InitialState = Runtime::Plants::Growing::PlantPotInitialState::ReadyToHarvest;
        // The numbers repeat between the groups, so the differing prefixes are what keep the six
        // ids distinct.
        object.AddComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>().SetId(
            ripe ? std::string(ReadyPotIdPrefix) + number : "greenhouse_pot_" + number);
        installer.ScenePlantPots.push_back(&pot);
    }
}

// Six places on a low bench along the right wall, each with a green ghost pot for a free
// place and a red pad for a taken one.
void BuildIncubatorBench(GameObject& greenhouse, Runtime::Installers::GameplayInstaller& installer) {
    const auto wood = Lit("Incubator Bench Wood", {0.4f, 0.3f, 0.2f, 1.0f});
    const auto green = Lit("Pot Place Free", {0.1f, 1.0f, 0.2f, 0.55f});
    const auto red = Lit("Pot Place Taken", {1.0f, 0.08f, 0.05f, 0.55f});
    GameObject& bench = greenhouse.CreateChild("Incubator Bench");
    bench.GetTransform().SetLocalPosition({2.35f, 0.0f, 0.4f});
    Shape(bench, PrimitiveType::Cube, "Top", wood, {0, 0.55f, 0}, {1.0f, 0.1f, 3.0f});
    // The box reaches from the floor to 0.6, the height at which the places below stand.
    bench.AddComponent<Engine::BoxCollider>(glm::vec3(1.0f, 0.6f, 3.0f), glm::vec3(0, 0.3f, 0));

    auto& service = bench.AddComponent<Runtime::Shop::PotPlacementService>();
    installer.PotPlacementService = &service;
    for (int i = 0; i < 6; ++i) {
        GameObject& place = bench.CreateChild("Pot Place " + std::to_string(i + 1));
        // Two columns by three rows: the remainder picks the side and the whole-number half picks
        // the row. Index 3 lands at x = 0.24, z = -1 + 1 = 0.
        place.GetTransform().SetLocalPosition({i % 2 == 0 ? -0.24f : 0.24f, 0.6f, -1.0f + 1.0f * static_cast<float>(i / 2)});
        place.AddComponent<Engine::BoxCollider>(glm::vec3(0.4f, 0.04f, 0.4f), glm::vec3(0, 0.02f, 0));
        GameObject& free = place.CreateChild("Green Ghost Pot");
        Shape(free, PrimitiveType::Cylinder, "Ghost", green, {0, 0.12f, 0}, {0.3f, 0.12f, 0.3f});
        // A pot stands here: a red pad round its foot, so the pot itself stays in sight.
        GameObject& taken = place.CreateChild("Red Ghost Pot");
        Shape(taken, PrimitiveType::Cylinder, "Ghost", red, {0, 0.01f, 0}, {0.46f, 0.01f, 0.46f});
        auto& marker = place.AddComponent<Runtime::Shop::PotPlacementMarker>();
        marker.AvailableVisual = &free;
        marker.UnavailableVisual = &taken;
        service.Markers.push_back(&marker);
    }
}

} // namespace

void BuildGreenhousePots(GameObject& greenhouse, Engine::IResources& resources,
                         Runtime::Installers::GameplayInstaller& installer) {
    BuildScenePots(greenhouse, resources, installer);
    BuildIncubatorBench(greenhouse, installer);
}

} // namespace Content
