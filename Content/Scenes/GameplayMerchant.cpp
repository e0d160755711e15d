/*
 * Builds the merchant's corner of the garden from primitive shapes and hangs the runtime
 * components on it. BuildMerchant first loads the catalogue and the schedule, then builds the
 * computer, the road with its truck, the delivery chest and the trader stand, with their parts
 * placed in local coordinates. The catalogue and pointers to the visit controller and the delivery
 * chest go into the installer, while the schedule goes to the visit controller. A failed load is
 * logged and the objects are still built.
 */
#include "Content/Scenes/GameplayMerchant.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include <memory>
#include <string>

#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantScheduleConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantComputerInteractable.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PrimitiveType;
using MaterialPtr = std::shared_ptr<Engine::Material>;

using Looks::Lit;
using Scenery::Shape;
using Scenery::Solid;

// The house stands at z -8; the computer desk stands on its floor against the back wall,
// between the letter's table and the cellar stairs.
void BuildComputer(Engine::Scene& scene) {
    GameObject& computer = scene.CreateGameObject("Merchant Computer");
    computer.GetTransform().SetPosition({0.8f, 0.1f, -10.4f});
    const auto desk = Lit("Computer Desk", {0.42f, 0.28f, 0.17f, 1.0f});
    Solid(computer, "Desk", desk, {0, 0.72f, 0}, {1.2f, 0.06f, 0.7f});
    Solid(computer, "Desk Base", desk, {0, 0.36f, 0}, {1.1f, 0.7f, 0.6f});
    Solid(computer, "Monitor", Lit("Monitor Case", {0.12f, 0.13f, 0.15f, 1.0f}), {0, 1.05f, -0.15f},
          {0.7f, 0.45f, 0.05f});
    // The case's front face is at z -0.15 + 0.025 = -0.125 and the screen's back face is there too
    // (-0.12 - 0.005), so the screen lies on the case instead of being buried in it.
    Shape(computer, PrimitiveType::Cube, "Screen", Lit("Monitor Screen", {0.35f, 0.65f, 0.95f, 1.0f}), {0, 1.05f, -0.12f},
          {0.62f, 0.37f, 0.01f});
    Shape(computer, PrimitiveType::Cube, "Keyboard", Lit("Keyboard", {0.2f, 0.2f, 0.22f, 1.0f}), {0, 0.77f, 0.12f},
          {0.5f, 0.02f, 0.16f});
    computer.AddComponent<Runtime::Shop::MerchantComputerInteractable>();
}

// A van of boxes: body, cab, windscreen and four wheels; 3 units long along local x.
void BuildTruckBody(GameObject& truck) {
    Shape(truck, PrimitiveType::Cube, "Cargo Box", Lit("Truck Cargo", {0.93f, 0.93f, 0.9f, 1.0f}), {-0.4f, 1.2f, 0},
          {2.2f, 1.6f, 1.6f});
    Shape(truck, PrimitiveType::Cube, "Cab", Lit("Truck Cab", {0.86f, 0.31f, 0.22f, 1.0f}), {1.15f, 0.95f, 0},
          {0.9f, 1.1f, 1.55f});
    // The cab ends at x 1.15 + 0.45 = 1.6, where the glass begins. The truck therefore faces its
    // own +x, the way the road's local x points.
    Shape(truck, PrimitiveType::Cube, "Windscreen", Lit("Truck Glass", {0.55f, 0.75f, 0.9f, 1.0f}), {1.61f, 1.2f, 0},
          {0.02f, 0.45f, 1.3f});
    // Slightly longer and wider than the cargo box (2.21 against 2.2, 1.61 against 1.6), so its
    // faces stand just outside the box's instead of sharing a plane with them.
    Shape(truck, PrimitiveType::Cube, "Stripe", Lit("Truck Stripe", {0.33f, 0.62f, 0.27f, 1.0f}), {-0.4f, 1.2f, 0},
          {2.21f, 0.25f, 1.61f});
    const auto tyre = Lit("Truck Tyre", {0.1f, 0.1f, 0.11f, 1.0f});
    for (const glm::vec2 wheel : {glm::vec2(-1.0f, 0.8f), glm::vec2(-1.0f, -0.8f), glm::vec2(1.1f, 0.8f), glm::vec2(1.1f, -0.8f)}) {
        GameObject& tyreObject = Shape(truck, PrimitiveType::Cylinder, "Wheel", tyre, {wheel.x, 0.35f, wheel.y}, {0.7f, 0.12f, 0.7f});
        // Tips the cylinder's axis from y to z, across the truck, so the wheel stands on its rim.
        // With its centre at 0.35 and a size of 0.7 it reaches down to the truck's y 0.
        tyreObject.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
}

} // namespace

void BuildMerchant(Engine::Scene& scene, Engine::IResources& resources, Runtime::Installers::GameplayInstaller& installer) {
    // Stays null if either load throws. The catalogue comes first, so its failure also skips the
    // schedule; if just the schedule fails, the installer keeps the catalogue already stored.
    std::shared_ptr<const Config::Shop::MerchantScheduleConfig> schedule;
    try {
        installer.MerchantCatalog = resources.Load<Config::Shop::MerchantCatalogConfig>(MerchantCatalogName);
        schedule = resources.Load<Config::Shop::MerchantScheduleConfig>(MerchantScheduleName);
    } catch (const std::exception& error) {
        // The garden still loads; the composition root reports the missing merchant.
        Engine::Log::Exception(error, "Loading the Gameplay scene's merchant");
    }

    BuildComputer(scene);

    // The road runs north-south east of the house; its local x points along it (+z), so the
    // truck comes in from the south and drives off north.
    GameObject& road = scene.CreateGameObject("Merchant Road");
    road.GetTransform().SetPosition({12.5f, 0.0f, -10.0f});
    road.GetTransform().SetEulerAngles({0.0f, -90.0f, 0.0f});
    // In the world the slab covers z -30 to 10 and x 11 to 14, which leaves the chest at x 10.2
    // beside the road. Its top is at 0.03, the local height given to the truck below.
    Shape(road, PrimitiveType::Cube, "Asphalt", Lit("Road Asphalt", {0.25f, 0.25f, 0.27f, 1.0f}), {0, 0.015f, 0},
          {40.0f, 0.03f, 3.0f});
    GameObject& truck = road.CreateChild("Merchant Truck");
    truck.GetTransform().SetLocalPosition({0.0f, 0.03f, 0.0f});
    BuildTruckBody(truck);
    auto& visits = road.AddComponent<Runtime::Shop::MerchantVisitController>();
    visits.Schedule = schedule;
    visits.VehicleRoot = &truck;
    installer.MerchantVisitController = &visits;

    GameObject& chest = scene.CreateGameObject("Merchant Delivery Chest");
    chest.GetTransform().SetPosition({10.2f, 0.0f, -10.0f});
    const auto wood = Lit("Chest Wood", {0.55f, 0.36f, 0.2f, 1.0f});
    Solid(chest, "Chest Box", wood, {0, 0.35f, 0}, {1.2f, 0.7f, 0.8f});
    Solid(chest, "Chest Lid", Lit("Chest Lid", {0.45f, 0.28f, 0.15f, 1.0f}), {0, 0.75f, 0}, {1.25f, 0.12f, 0.85f});
    Shape(chest, PrimitiveType::Cube, "Chest Lock", Lit("Chest Brass", {0.85f, 0.7f, 0.3f, 1.0f}), {0, 0.6f, 0.41f},
          {0.14f, 0.16f, 0.03f});
    chest.AddComponent<Runtime::Inventory::Inventory>().ConfigureSlots(Runtime::Shop::MerchantDeliveryChest::CapacityGrowth);
    auto& deliveryChest = chest.AddComponent<Runtime::Shop::MerchantDeliveryChest>();
    deliveryChest.InitialCapacity = 18;
    installer.MerchantDeliveryChest = &deliveryChest;

    GameObject& stand = scene.CreateGameObject("Trader Stand");
    stand.GetTransform().SetPosition({10.2f, 0.0f, -6.8f});
    const auto post = Lit("Stand Wood", {0.5f, 0.34f, 0.2f, 1.0f});
    Solid(stand, "Counter", post, {0, 0.5f, 0}, {1.6f, 1.0f, 0.7f});
    Shape(stand, PrimitiveType::Cube, "Awning", Lit("Stand Awning", {0.9f, 0.75f, 0.25f, 1.0f}), {0, 2.1f, 0},
          {1.9f, 0.1f, 1.0f});
    // The posts run from y 0.5 to 2.1: they start beside the counter's upper half and end inside
    // the awning, which spans 2.05 to 2.15, so no gap shows at either end.
    for (float x : {-0.8f, 0.8f}) Shape(stand, PrimitiveType::Cube, "Awning Post", post, {x, 1.3f, -0.3f}, {0.08f, 1.6f, 0.08f});
    stand.AddComponent<Runtime::Shop::ShovelMerchantInteractable>();
}

} // namespace Content
