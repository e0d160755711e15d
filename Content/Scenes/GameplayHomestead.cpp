/*
 * Builds the player's home ground from primitive boxes: the house with its door, table, letter and
 * book shelf, the greenhouse with its pots and workbench, and the player with the camera.
 * BuildHomestead runs the steps in order; the house comes first because the letter needs the table
 * it creates. The builders hand their results on through the installer, whose fields collect the
 * doors, camera, inventory and player components. AddGardenColliders is a separate step that lays
 * the ground around the house and gives the fence and garden beds colliders. Positions are local
 * to each building, so the numbers in different builders depend on one another.
 */
#include "Content/Scenes/GameplayHomestead.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"
#include "Content/Scenes/GameplayEncyclopedia.h"
#include "Content/Scenes/GameplaySeedBreeding.h"
#include "Content/Scenes/GreenhousePots.h"

#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Content/Templates/ReadingView.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/Player/PlayerSaveTarget.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::PrimitiveType;
using MaterialPtr = std::shared_ptr<Material>;

using Looks::Lit;
using Scenery::Shape;
using Scenery::Solid;

// The walls of a room with a doorway in its front (+z) wall, centred on x.
void Walls(GameObject& room, const std::string& prefix, const MaterialPtr& material, glm::vec3 size, float thickness,
           float doorWidth, float doorHeight) {
    // The room's origin is at the middle of its floor, and walls are moved inwards by half their
    // thickness so that the outer faces match the size. For the house, 10 wide with a 1.2 by 2.2
    // doorway, each front piece is (10 - 1.2) / 2 = 4.4 wide, the left one spanning -5 to -0.6,
    // and the lintel fills 2.2 to 3.2. The doorway must be narrower and lower than the room, or
    // these sizes drop to zero or below.
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, hy = size.y * 0.5f;
    Solid(room, prefix + " Back Wall", material, {0, hy, -hz + thickness * 0.5f}, {size.x, size.y, thickness});
    Solid(room, prefix + " Left Wall", material, {-hx + thickness * 0.5f, hy, 0}, {thickness, size.y, size.z});
    Solid(room, prefix + " Right Wall", material, {hx - thickness * 0.5f, hy, 0}, {thickness, size.y, size.z});
    const float side = (size.x - doorWidth) * 0.5f;
    const float front = hz - thickness * 0.5f;
    Solid(room, prefix + " Front Wall Left", material, {-hx + side * 0.5f, hy, front}, {side, size.y, thickness});
    Solid(room, prefix + " Front Wall Right", material, {hx - side * 0.5f, hy, front}, {side, size.y, thickness});
    const float lintel = size.y - doorHeight;
    Solid(room, prefix + " Lintel", material, {0, doorHeight + lintel * 0.5f, front}, {doorWidth, lintel, thickness});
}

// Scenery that never moves: merged with its like by the renderer.
GameObject& Still(GameObject& parent, const std::string& name, const MaterialPtr& material, const glm::vec3& position,
                  const glm::vec3& scale) {
    GameObject& shape = Shape(parent, PrimitiveType::Cube, name, material, position, scale);
    // A static shape must keep its place afterwards, so parts that swing with a door are made with
    // Shape or Solid instead.
    shape.GetComponent<Engine::MeshRenderer>()->SetStatic(true);
    return shape;
}

// The front of the house: white trim round the doorway and two windows either side.
void HouseFront(GameObject& house, float frontZ, float doorWidth, float doorHeight) {
    const auto trim = Lit("House Trim", {0.95f, 0.94f, 0.9f, 1.0f});
    const auto glass = Lit("House Window Glass", {0.55f, 0.75f, 0.9f, 1.0f});
    // Half the trim's 0.06 thickness, which sets its back exactly on the wall's outer face. The
    // glass, bar and sill then step further out, so their front faces lie at different depths and
    // do not flicker.
    const float z = frontZ + 0.03f;
    for (const float side : {-1.0f, 1.0f})
        Still(house, "Door Trim", trim, {side * (doorWidth * 0.5f + 0.06f), doorHeight * 0.5f, z}, {0.12f, doorHeight, 0.06f});
    // The side pieces stand at 0.66 for a 1.2 wide door and cover 0.60 to 0.72. The extra 0.24
    // makes this head reach the outer edges of both, and its underside rests at the door height.
    Still(house, "Door Trim", trim, {0, doorHeight + 0.06f, z}, {doorWidth + 0.24f, 0.12f, 0.06f});
    for (const float x : {-3.0f, 3.0f}) {
        // The window is laid on the solid wall; there is no opening behind it.
        Still(house, "Window Frame", trim, {x, 1.65f, z}, {1.3f, 1.1f, 0.06f});
        Still(house, "Window Glass", glass, {x, 1.65f, z + 0.02f}, {1.1f, 0.9f, 0.04f});
        Still(house, "Window Bar", trim, {x, 1.65f, z + 0.045f}, {0.06f, 0.9f, 0.02f});
        Still(house, "Window Sill", trim, {x, 1.08f, z + 0.05f}, {1.45f, 0.08f, 0.16f});
    }
}

// The leaf is shifted by half its width and height, so the hinge's origin is the lower corner of
// the leaf and turning the hinge swings it about that edge. The returned object uses the same
// coordinates, x from 0 to the width and y from 0 to the height, which is how callers place panels
// and handles.
GameObject& DoorLeaf(GameObject& hinge, const std::string& name, const MaterialPtr& material, float width, float height,
                     float thickness) {
    GameObject& visual = hinge.CreateChild("Visual");
    Solid(visual, name, material, {width * 0.5f, height * 0.5f, 0}, {width, height, thickness});
    return visual;
}

// Besides returning the door it hands the table back through the reference parameter, which
// BuildLetter then uses as its parent. The door also goes into the installer.
Runtime::Doors::Door& BuildHouse(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer,
                                 GameObject*& table) {
    GameObject& house = scene.CreateGameObject("House");
    house.GetTransform().SetPosition({0, 0, -8.0f});
    const glm::vec3 size{10.0f, 3.2f, 6.0f};
    // The floor leaves the cellar's stair hole open at the back right (x 3.5..4.9, z -2.4..1).
    const auto floor = Lit("Floor Wood", {0.55f, 0.38f, 0.22f, 1.0f});
    // The three pieces meet at x = 3.5. This one covers -4.9 to 3.5; the front one covers z 1.0 to
    // 2.9 and the back one -2.9 to -2.4, which leaves the hole between them. Their tops are at
    // 0.1, the height on which the door, table and player are set.
    Solid(house, "House Floor", floor, {-0.7f, 0.05f, 0}, {8.4f, 0.1f, 5.8f});
    Solid(house, "House Floor Front", floor, {4.2f, 0.05f, 1.95f}, {1.4f, 0.1f, 1.9f});
    Solid(house, "House Floor Back", floor, {4.2f, 0.05f, -2.65f}, {1.4f, 0.1f, 0.5f});
    Walls(house, "House", Lit("House Walls", {0.86f, 0.8f, 0.68f, 1.0f}), size, 0.2f, 1.2f, 2.2f);
    Solid(house, "House Ceiling", Lit("House Ceiling", {0.74f, 0.68f, 0.58f, 1.0f}), {0, size.y + 0.05f, 0},
          {size.x, 0.1f, size.z});
    const auto roof = Lit("Roof", {0.62f, 0.22f, 0.16f, 1.0f});
    GameObject& roofLeft = Shape(house, PrimitiveType::Cube, "Roof Left", roof, {-2.6f, 5.1f, 0}, {6.2f, 0.3f, 6.8f});
    roofLeft.GetTransform().SetLocalEulerAngles({0, 0, -35.0f});
    GameObject& roofRight = Shape(house, PrimitiveType::Cube, "Roof Right", roof, {2.6f, 5.1f, 0}, {6.2f, 0.3f, 6.8f});
    roofRight.GetTransform().SetLocalEulerAngles({0, 0, 35.0f});
    auto& zone = house.AddComponent<Runtime::Audio::IndoorAudioZone>();
    // The room without its walls: 10 - 2 * 0.2 = 9.6 wide and 6 - 0.4 = 5.6 deep. Keep it in step
    // with the size and wall thickness above.
    zone.Configure({{{0, 1.6f, 0}, {9.6f, 3.2f, 5.6f}}});

    // A lamp, so the inside is not black by day.
    GameObject& lamp = house.CreateChild("House Lamp");
    lamp.GetTransform().SetLocalPosition({-1.5f, 2.8f, 0});
    auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
    light.SetIntensity(2.5f);
    light.SetRange(7.0f);
    light.SetColor({1.0f, 0.88f, 0.7f, 1.0f});

    // The house door turns on its hinge at the doorway's left edge; it opens inwards.
    GameObject& hinge = house.CreateChild("House Door");
    // At the left edge of the 1.2 wide doorway, on the floor's top, and in the middle of the 0.2
    // thick front wall. The 2.1 tall leaf then ends at 2.2, exactly the doorway's height.
    hinge.GetTransform().SetLocalPosition({-0.6f, 0.1f, size.z * 0.5f - 0.1f});
    GameObject& leaf = DoorLeaf(hinge, "Door Leaf Wood", Lit("Door", {0.42f, 0.27f, 0.15f, 1.0f}), 1.2f, 2.1f, 0.08f);
    // Two raised panels and a brass knob on its outer face, so it reads as the front door.
    const auto panel = Lit("Door Panel", {0.52f, 0.34f, 0.19f, 1.0f});
    // Placed on the leaf's visual so that they swing with it. The leaf's outer face is at z = 0.04
    // and the panels span 0.04 to 0.06, so they sit right on it.
    Shape(leaf, PrimitiveType::Cube, "Door Panel", panel, {0.6f, 1.55f, 0.05f}, {0.8f, 0.6f, 0.02f});
    Shape(leaf, PrimitiveType::Cube, "Door Panel", panel, {0.6f, 0.5f, 0.05f}, {0.8f, 0.6f, 0.02f});
    Shape(leaf, PrimitiveType::Sphere, "Door Knob", Lit("Door Knob Brass", {0.92f, 0.76f, 0.32f, 1.0f}),
          {1.02f, 1.0f, 0.07f}, {0.09f, 0.09f, 0.07f});
    HouseFront(house, size.z * 0.5f, 1.2f, 2.2f);
    auto& door = hinge.AddComponent<Runtime::Doors::Door>();
    // A turn about y carries the leaf from +x towards -z, which is into the room, and stops 5
    // degrees past square.
    door.openLocalEulerAngles = {0, 95.0f, 0};
    installer.Door = &door;

    GameObject& target = house.CreateChild("EnemyDoorTarget");
    // In front of the doorway at ground level, 0.6 beyond the outer face of the front wall.
    target.GetTransform().SetLocalPosition({0, 0, size.z * 0.5f + 0.6f});
    installer.EnemyDoorTarget = &target.GetTransform();

    GameObject& tableRoot = house.CreateChild("Table");
    tableRoot.GetTransform().SetLocalPosition({-2.5f, 0.1f, -1.2f});
    const auto wood = Lit("Table Wood", {0.47f, 0.31f, 0.18f, 1.0f});
    Solid(tableRoot, "Table Top", wood, {0, 0.74f, 0}, {1.3f, 0.06f, 0.8f});
    for (const glm::vec2 leg : {glm::vec2(-0.58f, -0.33f), glm::vec2(0.58f, -0.33f), glm::vec2(-0.58f, 0.33f),
                                glm::vec2(0.58f, 0.33f)}) {
        // Legs run from 0 to 0.72 while the top begins at 0.71, so they reach slightly into it and
        // leave no visible gap.
        Solid(tableRoot, "Table Leg", wood, {leg.x, 0.36f, leg.y}, {0.06f, 0.72f, 0.06f});
    }
    table = &tableRoot;
    return door;
}

void BuildLetter(GameObject& table) {
    GameObject& letter = table.CreateChild("Grandfather Letter");
    // The table top ends at 0.77 and the sheet is 0.006 thick, so its underside lies at 0.772, a
    // hair above the wood, and the two faces do not flicker.
    letter.GetTransform().SetLocalPosition({0.1f, 0.775f, 0.05f});
    letter.GetTransform().SetLocalEulerAngles({0, 12.0f, 0});
    Solid(letter, "Letter Paper", Lit("Letter Paper", {0.96f, 0.93f, 0.84f, 1.0f}), {0, 0, 0}, {0.21f, 0.006f, 0.3f});
    auto& note = letter.AddComponent<Runtime::Interactable::Readable::ReadableNote>();
    note.ReadingViewTemplate = &ReadingViewTemplate();
    note.ReadLocalPosition = {0, -0.1f, 0.45f};
    note.ReadLocalEulerAngles = {-80.0f, 0, 0};

    // The zombie book on a shelf at the table's left.
    BuildZombieEncyclopediaShelf(table);
    // Found by the name the shelf builder gives it, and moved clear of the table, whose edge is at
    // -0.65. The y of 0 is the table's foot, so the shelf stands on the floor. Its 20 degrees add
    // to the book's own -18, leaving the book almost square to the table.
    if (Engine::Transform* shelf = table.GetTransform().Find("Encyclopedia Shelf")) {
        shelf->SetLocalPosition({-1.15f, 0, -0.7f});
        shelf->SetLocalEulerAngles({0, 20.0f, 0});
    }
}

void BuildGreenhouse(Engine::Scene& scene, Engine::IResources& resources,
                     Runtime::Installers::GameplayInstaller& installer) {
    GameObject& greenhouse = scene.CreateGameObject("Greenhouse");
    // Behind the house: the greenhouse covers z -19 to -14 and the house ends at -11, so its
    // doorway looks across a gap of 3 at the house's back wall.
    greenhouse.GetTransform().SetPosition({0, 0, -16.5f});
    const glm::vec3 size{6.0f, 2.6f, 5.0f};
    Solid(greenhouse, "Greenhouse Floor Wood", Lit("Greenhouse Floor Wood", {0.5f, 0.36f, 0.22f, 1.0f}),
          {0, 0.05f, 0}, {size.x, 0.1f, size.z});
    // Without see-through drawing, the glass reads by a pale tint that glows a little, as
    // panes catching the sky do.
    const auto glass = Lit("Greenhouse Glass", {0.78f, 0.94f, 0.92f, 1.0f});
    // The walls, the roof and the door's pane share this one material, so the glow set here shows
    // on all of them.
    glass->SetColor("_EmissionColor", {0.2f, 0.27f, 0.26f, 1.0f});
    Walls(greenhouse, "Greenhouse", glass, size, 0.05f, 1.0f, 2.0f);
    Solid(greenhouse, "Greenhouse Roof Glass", glass, {0, size.y, 0}, {size.x, 0.05f, size.z});
    auto& zone = greenhouse.AddComponent<Runtime::Audio::IndoorAudioZone>();
    // Again the space inside the walls: 6 - 2 * 0.05 = 5.9 by 5 - 0.1 = 4.9.
    zone.Configure({{{0, 1.3f, 0}, {5.9f, 2.6f, 4.9f}}});

    // Daylight through opaque panes: a lamp under the roof keeps the inside from going dim.
    GameObject& lamp = greenhouse.CreateChild("Greenhouse Lamp");
    lamp.GetTransform().SetLocalPosition({0, 2.3f, 0});
    auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
    light.SetIntensity(2.0f);
    light.SetRange(6.0f);
    light.SetColor({1.0f, 0.97f, 0.9f, 1.0f});

    // A painted wooden frame round the doorway and round the door's pane, and a handle, so
    // the door reads as one among the glass walls.
    const auto paint = Lit("Greenhouse Door Frame", {0.2f, 0.36f, 0.24f, 1.0f});
    const float front = size.z * 0.5f;
    for (const float side : {-1.0f, 1.0f})
        Still(greenhouse, "Greenhouse Door Post", paint, {side * 0.56f, 1.05f, front}, {0.12f, 1.9f, 0.1f});
    Still(greenhouse, "Greenhouse Door Head", paint, {0, 2.06f, front}, {1.24f, 0.12f, 0.1f});
    GameObject& hinge = greenhouse.CreateChild("Greenhouse Door");
    hinge.GetTransform().SetLocalPosition({-0.5f, 0.1f, size.z * 0.5f - 0.025f});
    GameObject& leaf = DoorLeaf(hinge, "Greenhouse Door Glass", glass, 1.0f, 1.9f, 0.04f);
    // Stiles and rails are 0.06 thick against 0.04 for the pane, so they stand 0.01 out on both
    // faces. The end rails keep within the leaf, from 0 to 0.08 and from 1.82 to 1.90.
    for (const float x : {0.04f, 0.96f})
        Shape(leaf, PrimitiveType::Cube, "Door Stile", paint, {x, 0.95f, 0}, {0.08f, 1.9f, 0.06f});
    for (const float y : {0.04f, 0.95f, 1.86f})
        Shape(leaf, PrimitiveType::Cube, "Door Rail", paint, {0.5f, y, 0}, {1.0f, 0.08f, 0.06f});
    Shape(leaf, PrimitiveType::Cube, "Door Handle", Lit("Door Knob Brass", {0.92f, 0.76f, 0.32f, 1.0f}),
          {0.86f, 1.0f, 0.05f}, {0.04f, 0.16f, 0.04f});
    auto& door = hinge.AddComponent<Runtime::Doors::SimpleDoor>();
    // The id is a literal, so the door carries the same identity in every run; give no other
    // object this one.
    hinge.AddComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>().SetId("greenhouse_door");
    installer.SceneSimpleDoors.push_back(&door);

    const auto bench = Lit("Potting Bench Wood", {0.45f, 0.3f, 0.18f, 1.0f});
    // Centred at 0.45 and 0.7 tall, so it stands on the floor's top at 0.1 and offers its surface
    // at 0.8.
    Solid(greenhouse, "Potting Bench", bench, {0, 0.45f, -1.7f}, {4.6f, 0.7f, 0.9f});

    BuildGreenhousePots(greenhouse, resources, installer);
    BuildSeedBreedingWorkbench(greenhouse, resources, installer);
}

void BuildPlayer(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer) {
    // The camera first, at the player's eyes; the player's body takes it when it wakes.
    GameObject& view = scene.CreateGameObject("Main Camera");
    view.SetTag("MainCamera");
    auto& camera = view.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(62.0f);
    camera.SetClipPlanes(0.05f, 400.0f);
    view.AddComponent<Engine::AudioListener>();
    GameObject& anchor = view.CreateChild("CameraAnchor");
    installer.PlayerCamera = &camera;
    installer.CameraAnchor = &anchor.GetTransform();

    // By the letter, facing the table.
    GameObject& player = scene.CreateGameObject("Player");
    player.GetTransform().SetPosition({-2.5f, 0.1f, -7.9f});
    player.GetTransform().SetEulerAngles({0, 180.0f, 0});
    // The same point as CameraRoot below: the player stands at 0.1 and the root is 1.6 higher,
    // which makes 1.7. Moving the start position means changing both, or the view begins away from
    // the body.
    view.GetTransform().SetPosition({-2.5f, 1.7f, -7.9f});
    // The capsule's centre is at half its 1.8 height, which puts the object's origin at the feet.
    // The step offset of 0.3 is enough to climb from the ground onto the 0.1 high floors.
    auto& controller = player.AddComponent<Engine::CharacterController>(0.35f, 1.8f, glm::vec3(0, 0.9f, 0));
    controller.SetStepOffset(0.3f);
    auto& inventory = player.AddComponent<Runtime::Inventory::Inventory>();
    inventory.ConfigureSlots(Runtime::Inventory::Inventory::DefaultPlayerSlotsCount,
                             Runtime::Inventory::Inventory::DefaultSelectableSlotsCount);
    GameObject& cameraRoot = player.CreateChild("CameraRoot");
    cameraRoot.GetTransform().SetLocalPosition({0, 1.6f, 0});
    auto& move = player.AddComponent<Runtime::Player::PlayerMove>();
    move.CameraRoot = &cameraRoot.GetTransform();
    move.footstepSoundsEnabled = true;
    auto& interactor = player.AddComponent<Runtime::Player::Interactor>();
    interactor.InteractDistance = 3.0f;
    interactor.UseDistance = 5.0f;
    // The interactor, PlayerInteract and the installer are all given the same inventory, so a
    // change made through one is seen by the others.
    interactor.inventory = &inventory;
    auto& interact = player.AddComponent<Runtime::Player::PlayerInteract>();
    interact.inventory = &inventory;
    interact.interactor = &interactor;
    auto& saveTarget = player.AddComponent<Runtime::Player::PlayerSaveTarget>();
    // Done once CameraRoot exists, so that the recursive call reaches it too. A negative number
    // means the layer is not defined, and the player then keeps its default layer.
    if (const int layer = Engine::Layers::NameToLayer("Player"); layer >= 0) player.SetLayerRecursively(layer);

    installer.PlayerInventory = &inventory;
    installer.PlayerInteract = &interact;
    installer.PlayerSaveTarget = &saveTarget;
}

// Gives a box collider to rendered objects that have no collider of any kind, so running it again
// adds nothing. A null root is accepted, because the scene lookups feeding it may find nothing.
void AddCollidersUnder(GameObject* root) {
    if (!root) return;
    for (Engine::MeshRenderer* renderer : root->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        GameObject& object = renderer->GetGameObject();
        if (!object.GetComponent<Engine::Collider>()) object.AddComponent<Engine::BoxCollider>();
    }
}

} // namespace

void BuildHomestead(Engine::Scene& scene, Engine::IResources& resources,
                    Runtime::Installers::GameplayInstaller& installer) {
    GameObject* table = nullptr;
    // Sets the table pointer before it is dereferenced on the next line. The returned door is not
    // needed here, as the installer already has it.
    BuildHouse(scene, installer, table);
    BuildLetter(*table);
    BuildGreenhouse(scene, resources, installer);
    BuildPlayer(scene, installer);
}

void AddGardenColliders(Engine::Scene& scene) {
    // Around the house's footprint (x -5..5, z -11..-5), where the cellar goes down.
    GameObject& ground = scene.CreateGameObject("Ground Collider");
    // Four slabs with their tops at y = 0 form a frame around the house. This one covers z -165 to
    // -11, the next -5 to 160, and the two side pieces fill -11 to -5 beyond x = -5 and 5. Inside
    // the gap the house's own floor pieces carry the player, so moving or resizing the house means
    // changing these numbers as well.
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(320.0f, 1.0f, 154.0f), glm::vec3(0, -0.5f, -88.0f));
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(320.0f, 1.0f, 165.0f), glm::vec3(0, -0.5f, 77.5f));
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(155.0f, 1.0f, 6.0f), glm::vec3(-82.5f, -0.5f, -8.0f));
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(155.0f, 1.0f, 6.0f), glm::vec3(82.5f, -0.5f, -8.0f));
    // Looked up by name, so the fence and beds must already be in the scene; a name that is not
    // found adds no colliders and gives no message.
    AddCollidersUnder(scene.Find("Fence", true));
    AddCollidersUnder(scene.Find("Garden Beds", true));
}

} // namespace Content
