/*
 * Registers the templates for five zombie kinds, two corpses, a plant pickup and the debris that
 * breaks off zombies, all modelled from primitives. Drops are registered first, then the kinds'
 * numbers are loaded from assets, then the zombies are registered with those numbers captured in
 * their lambdas. A zombie copy is put together in steps: body, enemy component, any accessory or
 * shield, drops, animation and head target. The copies share one set of materials, and the arm and
 * corpse motions are computed in code from the animator's progress.
 */
#include "Content/Templates/Zombies.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include <cmath>
#include <memory>
#include <string>

#include "Config/Enemy/ZombieTypeConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/Enemy/Drops/EnemyDeathDrop.h"
#include "Runtime/Enemy/Simple/BreakableEnemyAccessory.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"
#include "Runtime/Enemy/Simple/EnemyTypeIds.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Simple/ZombieAnimator.h"
#include "Runtime/Interactable/Items/WorldItem.h"

namespace Content {
namespace {

using Config::Enemy::ZombieTypeConfig;
using Engine::GameObject;
using Engine::PrimitiveType;
using Runtime::Enemy::Simple::SimpleEnemy;
using MaterialPtr = std::shared_ptr<Engine::Material>;
using Kind = std::shared_ptr<const ZombieTypeConfig>;

// Colours the screen tests look for.
constexpr glm::vec4 Skin{0.45f, 0.62f, 0.36f, 1};
constexpr glm::vec4 CrawlerSkin{0.55f, 0.42f, 0.62f, 1};
constexpr glm::vec4 Shirt{0.32f, 0.36f, 0.5f, 1};
constexpr glm::vec4 ConeOrange{1.0f, 0.45f, 0.05f, 1};
constexpr glm::vec4 BucketGrey{0.72f, 0.74f, 0.8f, 1};
constexpr glm::vec4 DoorBrown{0.5f, 0.3f, 0.14f, 1};
constexpr glm::vec4 Trousers{0.42f, 0.3f, 0.2f, 1};
constexpr glm::vec4 TieRed{0.78f, 0.12f, 0.1f, 1};
constexpr glm::vec4 EyeWhite{0.95f, 0.93f, 0.75f, 1};

using Looks::Lit;
using Scenery::Shape;

// The looks every zombie copy shares, made once per registration.
struct ZombieLooks {
    // The colour is qualified with Content:: because inside the struct the plain name Skin means
    // this member, not the constant. The same goes for the next three.
    MaterialPtr Skin = Lit("Zombie Skin", Content::Skin);
    MaterialPtr CrawlerSkin = Lit("Crawler Skin", Content::CrawlerSkin);
    MaterialPtr Shirt = Lit("Zombie Shirt", Content::Shirt);
    MaterialPtr Trousers = Lit("Zombie Trousers", Content::Trousers);
    MaterialPtr Tie = Lit("Zombie Tie", TieRed);
    MaterialPtr Eyes = Lit("Zombie Eyes", EyeWhite);
    MaterialPtr Cone = Lit("Cone", ConeOrange);
    MaterialPtr ConeStripe = Lit("Cone Stripe", {0.96f, 0.96f, 0.92f, 1});
    MaterialPtr Bucket = Lit("Bucket", BucketGrey);
    MaterialPtr Door = Lit("Carried Door", DoorBrown);
    MaterialPtr DoorPanel = Lit("Carried Door Panel", {0.38f, 0.22f, 0.1f, 1});
    MaterialPtr Brass = Lit("Carried Door Knob", {0.9f, 0.75f, 0.3f, 1});
};

// A traffic cone: a 12-sided cone from a base of radius 0.5 at y 0 to its tip at y 1.
std::shared_ptr<const Engine::Mesh> ConeMesh() {
    // The lambda runs on the first call only; later cones share the same mesh.
    static const std::shared_ptr<const Engine::Mesh> mesh = [] {
        constexpr int Sides = 12;
        // Point 0 is the tip and point 1 the centre of the base, so the ring starts at index 2.
        // The index arithmetic below depends on that order.
        std::vector<glm::vec3> points{{0, 1, 0}, {0, 0, 0}};
        std::vector<std::uint32_t> triangles;
        for (int i = 0; i < Sides; ++i) {
            // The ring starts at +z and turns towards +x: i = 3 gives a quarter turn and the point
            // (0.5, 0, 0).
            const float a = 6.28318f * static_cast<float>(i) / Sides;
            points.push_back({0.5f * std::sin(a), 0, 0.5f * std::cos(a)});
        }
        for (std::uint32_t i = 0; i < Sides; ++i) {
            // The remainder closes the ring: for i = 11, a is 13 and b wraps to 2. Without it the
            // last side would point past the 14 points.
            const std::uint32_t a = 2 + i, b = 2 + (i + 1) % Sides;
            // Clockwise seen from outside: the side, then the base seen from below.
            triangles.insert(triangles.end(), {0, b, a, 1, a, b});
        }
        return std::shared_ptr<const Engine::Mesh>(Engine::Mesh::FromTriangles("Traffic Cone", points, triangles));
    }();
    return mesh;
}

// Arms swing while walking and reach forward while eating.
std::shared_ptr<const Engine::AnimatorController> ZombieController(const std::string& name, bool shielded) {
    using namespace Engine;
    // Takes the swing sizes in degrees and returns the function a state runs with its progress.
    // The values are captured by copy because the controller outlives this call.
    const auto arms = [shielded](float walk, float eat) {
        return [shielded, walk, eat](Animator& animator, float progress) {
            for (const char* side : {"Arm L", "Arm R"}) {
                // Arms are looked up by name below the animator's own object, so these names must
                // match the ones BuildBody gives. A missing arm is skipped.
                Transform* arm = animator.GetTransform().Find(side);
                if (!arm) continue;
                // Half a turn between the arms makes them swing in opposite directions while
                // walking.
                const float phase = std::string(side) == "Arm L" ? 0.0f : 3.14159f;
                // The walking term runs once per cycle, the eating term twice and without the
                // phase, so both arms chew together. Walking at progress 0.25 gives the left arm
                // +18 and the right -18, which is -52 and -88 degrees from the unshielded -70.
                // Eating at 0.125 puts both at -50.
                const float swing = walk * std::sin(progress * 6.28318f + phase) + eat * std::sin(progress * 12.566f);
                const float forward = shielded ? -80.0f : -70.0f;
                arm->SetLocalEulerAngles({forward + swing, 0, 0});
            }
        };
    };
    AnimatorControllerDescription d;
    d.Name = name;
    d.Parameters = {{"Eating", AnimatorParameterType::Bool}, {"Moving", AnimatorParameterType::Bool},
                    {"WalkSpeed", AnimatorParameterType::Float, 1.0f}, {"EatSpeed", AnimatorParameterType::Float, 1.0f}};
    d.States = {{"Idle", 1.0f, true, 1.0f, "", "", arms(3, 0)},
                {"Walk", 1.2f, true, 1.0f, "WalkSpeed", "", arms(18, 0)},
                {"Eat", 0.8f, true, 1.0f, "EatSpeed", "", arms(0, 20)}};
    // On leaving Eat, Moving decides between Walk and Idle, so just one of the two transitions can
    // hold. Idle to Walk also asks for Eating to be clear, which keeps a zombie with both flags
    // set from slipping into Walk.
    d.Transitions = {{"", "Eat", {{AnimatorConditionMode::If, "Eating"}}},
                     {"Eat", "Walk", {{AnimatorConditionMode::IfNot, "Eating"}, {AnimatorConditionMode::If, "Moving"}}},
                     {"Eat", "Idle", {{AnimatorConditionMode::IfNot, "Eating"}, {AnimatorConditionMode::IfNot, "Moving"}}},
                     {"Idle", "Walk", {{AnimatorConditionMode::If, "Moving"}, {AnimatorConditionMode::IfNot, "Eating"}}},
                     {"Walk", "Idle", {{AnimatorConditionMode::IfNot, "Moving"}}}};
    d.DefaultState = "Idle";
    return AnimatorController::Create(std::move(d));
}

// The corpse falls backwards over the death state.
std::shared_ptr<const Engine::AnimatorController> CorpseController() {
    using namespace Engine;
    AnimatorControllerDescription d;
    d.Name = "Corpse";
    d.States = {{"death", 1.2f, false, 1.0f, "", "", [](Animator& animator, float progress) {
                     // Progress is clamped so the body stays down once it has fallen, and squared
                     // so the fall starts slowly: halfway through it has tilted only 22.5 of the
                     // 90 degrees.
                     const float p = std::min(1.0f, progress);
                     animator.GetTransform().SetLocalEulerAngles({-90.0f * p * p, 0, 0});
                 }}};
    return AnimatorController::Create(std::move(d));
}

// The attachment points the kinds need after the body is built: cone and bucket hang on the head,
// the carried door on the model. The pointers do not own the objects.
struct Body {
    GameObject* Model = nullptr;
    GameObject* Head = nullptr;
};

// Two pale eyes on the front (+z) of a head of radius 0.5 in its own space.
void Eyes(GameObject& head, const ZombieLooks& looks) {
    // Positions and sizes are in the head's space and shrink with it: on a head scaled to 0.42 the
    // eyes sit about 0.084 to either side.
    for (const float x : {-0.2f, 0.2f})
        Shape(head, PrimitiveType::Sphere, "Eye", looks.Eyes, {x, 0.18f, 0.4f}, {0.22f, 0.26f, 0.2f});
}

// A shirt and tie on trousers, a head with pale eyes and its tip, two arms, on a root
// collider; all on the "Enemy" layer. The crawler goes on all fours.
Body BuildBody(GameObject& root, const ZombieLooks& looks, bool low) {
    const MaterialPtr& skinMaterial = low ? looks.CrawlerSkin : looks.Skin;
    const MaterialPtr& shirt = looks.Shirt;
    // Both capsules rest on the root's ground level: the crawler's centre is as high as its
    // radius, 0.35, and the standing one's is half its height, 0.9 of 1.8.
    auto& collider = low ? root.AddComponent<Engine::CapsuleCollider>(0.35f, 0.9f, 2, glm::vec3(0, 0.35f, 0))
                         : root.AddComponent<Engine::CapsuleCollider>(0.35f, 1.8f, 1, glm::vec3(0, 0.9f, 0));
    (void)collider;
    GameObject& model = root.CreateChild("Model");
    Body body;
    body.Model = &model;
    if (low) {
        Shape(model, PrimitiveType::Capsule, "Torso", shirt, {0, 0.32f, 0}, {0.6f, 0.45f, 0.6f}, {90, 0, 0});
        // The legs drag behind it.
        Shape(model, PrimitiveType::Cube, "Legs", looks.Trousers, {0, 0.18f, -0.62f}, {0.44f, 0.22f, 0.5f});
        body.Head = &Shape(model, PrimitiveType::Sphere, "Head", skinMaterial, {0, 0.35f, 0.55f}, glm::vec3(0.36f));
        Eyes(*body.Head, looks);
        Shape(model, PrimitiveType::Cube, "Arm L", skinMaterial, {-0.3f, 0.2f, 0.5f}, {0.12f, 0.12f, 0.6f});
        Shape(model, PrimitiveType::Cube, "Arm R", skinMaterial, {0.3f, 0.2f, 0.5f}, {0.12f, 0.12f, 0.6f});
    } else {
        // A shirt over two trouser legs, the tie down its front.
        Shape(model, PrimitiveType::Capsule, "Torso", shirt, {0, 1.22f, 0}, {0.62f, 0.5f, 0.45f});
        for (const float x : {-0.15f, 0.15f})
            Shape(model, PrimitiveType::Cube, "Leg", looks.Trousers, {x, 0.42f, 0}, {0.22f, 0.84f, 0.24f});
        Shape(model, PrimitiveType::Cube, "Tie", looks.Tie, {0, 1.3f, 0.22f}, {0.1f, 0.42f, 0.04f});
        body.Head = &Shape(model, PrimitiveType::Sphere, "Head", skinMaterial, {0, 1.98f, 0.05f}, glm::vec3(0.42f));
        Eyes(*body.Head, looks);
        for (const char* side : {"Arm L", "Arm R"}) {
            const float x = std::string(side) == "Arm L" ? -0.38f : 0.38f;
            // The arm is an empty pivot at the shoulder, and the sleeve, 0.6 long, hangs with its
            // centre 0.3 below it. Rotating the pivot therefore swings the arm from its top end;
            // rotating the cube itself would spin it about its middle.
            GameObject& pivot = model.CreateChild(side);
            pivot.GetTransform().SetLocalPosition({x, 1.52f, 0});
            Shape(pivot, PrimitiveType::Cube, "Sleeve", skinMaterial, {0, -0.3f, 0}, {0.13f, 0.6f, 0.13f});
        }
    }
    // Half a unit up in the head's space is the crown, whatever the head's scale. The tip is a
    // child of the head, so it follows it.
    GameObject& tip = body.Head->CreateChild("HeadTop_End");
    tip.GetTransform().SetLocalPosition({0, 0.5f, 0});
    // Must come after the parts are made, since it goes through the tree as it stands at this
    // moment.
    root.SetLayerRecursively(Engine::Layers::NameToLayer("Enemy"));
    // The animator sits on the model and not on the root, because the arm functions search for the
    // arms from the animator's object.
    auto& animator = model.AddComponent<Engine::Animator>(ZombieController("Zombie", false));
    (void)animator;
    return body;
}

// The numbers of a zombie kind, from its asset, checked against the template that reads them.
Kind LoadKind(Engine::IResources& resources, const std::string& kind, const std::string& typeId, bool accessory,
              bool shield) {
    // One name leads to both the asset and the template: "Cone" loads Enemies/Cone and is checked
    // against Zombies/Cone. The two flags matter because the builders later read the accessory or
    // shield settings through a pointer without testing it.
    Kind config = resources.Load<ZombieTypeConfig>("Enemies/" + kind);
    config->RequireTemplate("Zombies/" + kind, typeId, accessory, shield);
    return config;
}

// The zombie with its kind's numbers, clamped as the zombie's editor clamps them.
SimpleEnemy& AddZombie(GameObject& root, const ZombieTypeConfig& kind) {
    auto& zombie = root.AddComponent<SimpleEnemy>();
    zombie.EnemyTypeId = kind.EnemyTypeId;
    zombie.MaxHealth = kind.MaxHealth;
    zombie.MoveSpeed = kind.MoveSpeed;
    zombie.MovementTempo = kind.MovementTempo;
    zombie.AttackTempo = kind.AttackTempo;
    zombie.StopDistance = kind.StopDistance;
    zombie.PlantAttackDamage = kind.PlantAttackDamage;
    zombie.PlantAttackInterval = kind.PlantAttackInterval;
    zombie.PlantEatDistance = kind.PlantEatDistance;
    zombie.PlantTargetRefreshInterval = kind.PlantTargetRefreshInterval;
    zombie.DoorContactDistance = kind.DoorContactDistance;
    zombie.ElevationFollowSpeed = kind.ElevationFollowSpeed;
    zombie.MinimumSpawnSpacing = kind.MinimumSpawnSpacing;
    zombie.RequiresLobbedProjectiles = kind.RequiresLobbedProjectiles;
    // Has to follow the assignments, as it works on the values just copied. A new tunable belongs
    // above this line.
    zombie.ValidateTunables();
    return zombie;
}

// Copies the drop settings from the asset into the component, converting the two option lists
// entry by entry into the component's own types. Empty lists simply add no options. The entries
// are appended, so running this twice on one component's lists would double them.
void AddDrops(GameObject& root, const ZombieTypeConfig& kind) {
    const ZombieTypeConfig::DropTunables& drops = kind.EnemyDeathDrop;
    auto& drop = root.AddComponent<Runtime::Enemy::Drops::EnemyDeathDrop>();
    drop.DropTemplate = drops.DropTemplate;
    drop.GuaranteedDropTemplates = drops.GuaranteedDropTemplates;
    for (const auto& option : drops.RandomDropOptions)
        drop.RandomDropOptions.push_back({option.Template, option.Chance});
    for (const auto& option : drops.ProgressiveDropOptions) {
        // The values are passed by position, so their order must match the component's option
        // struct.
        drop.ProgressiveDropOptions.push_back(
            {option.Template, option.RewardItemId, option.BaseChance, option.ChancePerMiss});
    }
}

// The last step for the kinds without a shield. The door carrier does not use it, because it has
// to set two controllers on its ZombieAnimator.
void Finish(GameObject& root) {
    root.AddComponent<Runtime::Enemy::Simple::ZombieAnimator>();
    root.AddComponent<Runtime::Enemy::Simple::EnemyHeadTarget>();
}

// A piece falling off a zombie: a primitive with a body that tumbles and is cleared later.
const Engine::Template& Debris(Engine::TemplateLibrary& library, const std::string& name, PrimitiveType type,
                               const glm::vec4& color, const glm::vec3& scale) {
    // Name, colour and scale are captured by copy: the lambda runs when a piece is spawned, long
    // after the arguments passed here are gone.
    return library.Register(name, [type, color, scale, name](GameObject& root) {
        Shape(root, type, "Piece", Lit(name, color), {0, 0, 0}, scale);
        // The collider goes on the unscaled root, so it is given the size of the visible piece,
        // which is scaled separately below it.
        root.AddComponent<Engine::BoxCollider>(scale);
        root.AddComponent<Engine::Rigidbody>();
    });
}

// An item asset loaded when the first copy is built: the sprites its icon names are
// registered by a load hook that runs after the templates.
class LazyItem {
public:
    // Keeps a reference to the resources, which must outlive the templates holding this object,
    // but its own copy of the name.
    LazyItem(Engine::IResources& resources, std::string name) : resources_(resources), name_(std::move(name)) {}
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> Get() {
        // The flag is set before loading, so a load that throws is tried and logged once. Later
        // calls return null without another attempt.
        if (!tried_) {
            tried_ = true;
            try {
                item_ = resources_.Load<Config::Inventory::Item::InventoryItemConfig>(name_);
            } catch (const std::exception& error) {
                Engine::Log::Exception(error, "Loading the item of a zombie drop");
            }
        }
        return item_;
    }

private:
    Engine::IResources& resources_;
    std::string name_;
    // Null until the first successful load, and for good if that load fails.
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> item_;
    bool tried_ = false;
};

// A shared pointer lets copies of a building lambda use one cache, so the item is loaded once per
// template and not once per copy of the lambda.
std::shared_ptr<LazyItem> Item(Engine::IResources& resources, const std::string& name) {
    return std::make_shared<LazyItem>(resources, name);
}

const Engine::Template& Corpse(Engine::TemplateLibrary& library, Engine::IResources& resources, const std::string& name,
                               const std::string& itemName, const std::shared_ptr<const ZombieLooks>& looks, bool low) {
    // Only the wrapper is made at registration; the item itself waits for the first corpse.
    auto item = Item(resources, itemName);
    return library.Register(name, [item, looks, low](GameObject& root) {
        auto& world = root.AddComponent<Runtime::Interactable::Items::WorldItem>();
        // The item is null if its load failed; the corpse is still built, so readers of the item
        // must expect that.
        world.Item = item->Get();
        // Covers the body once it lies down: z from -1.7 to 0.1 and y from 0 to 0.4, behind the
        // root, which is where the backward fall takes it.
        root.AddComponent<Engine::BoxCollider>(glm::vec3(0.8f, 0.4f, 1.8f), glm::vec3(0, 0.2f, -0.8f)).SetIsTrigger(false);
        GameObject& model = root.CreateChild("Model");
        // The zombie it was, fallen: shirt, trousers and head in the same colours.
        const MaterialPtr& skinMaterial = low ? looks->CrawlerSkin : looks->Skin;
        if (low) {
            Shape(model, PrimitiveType::Capsule, "Torso", looks->Shirt, {0, 0.32f, 0}, {0.6f, 0.45f, 0.45f});
            Shape(model, PrimitiveType::Cube, "Legs", looks->Trousers, {0, 0.12f, -0.5f}, {0.44f, 0.22f, 0.5f});
        } else {
            // The parts are placed as the zombie stood. The corpse animation then tips the model
            // about the root's origin, carrying the head from 1.98 up to about 1.98 behind.
            Shape(model, PrimitiveType::Capsule, "Torso", looks->Shirt, {0, 1.22f, 0}, {0.62f, 0.5f, 0.45f});
            Shape(model, PrimitiveType::Cube, "Legs", looks->Trousers, {0, 0.42f, 0}, {0.44f, 0.84f, 0.24f});
        }
        Shape(model, PrimitiveType::Sphere, "Head", skinMaterial, {0, low ? 0.4f : 1.98f, 0.05f}, glm::vec3(0.42f));
        // Animating the model and not the root leaves the box collider unturned while the body
        // falls.
        auto& animator = model.AddComponent<Engine::Animator>(CorpseController());
        auto& corpse = root.AddComponent<Runtime::Enemy::Drops::CorpseAnimator>();
        corpse.animator = &animator;
        // The offset goes from 0 up to 0.12 midway and back to 0.05 at the end, so the body is
        // lifted most while it is turning over.
        corpse.groundOffset = Engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.12f, 0, 0}, {1, 0.05f, 0, 0}});
        corpse.settledSinkDepth = 0.08f;
    });
}

} // namespace

// Returns pointers to templates held by the library, so the library must outlive the result. The
// resources must too, because the lazily loaded items keep a reference to them.
ZombieTemplates RegisterZombieTemplates(Engine::TemplateLibrary& library, Engine::IResources& resources) {
    ZombieTemplates t;
    // A second call registers nothing and looks the templates up by name. Zombies/Basic stands for
    // the whole set here, so a template added to the result needs a lookup in this branch as well,
    // or its pointer will not be filled on later calls.
    if (const Engine::Template* known = library.Find("Zombies/Basic")) {
        t.Basic = known;
        t.Cone = library.Find("Zombies/Cone");
        t.Bucket = library.Find("Zombies/Bucket");
        t.DoorCarrier = library.Find("Zombies/DoorCarrier");
        t.Crawler = library.Find("Zombies/Crawler");
        t.ZombieCorpse = library.Find("Drops/ZombieCorpse");
        t.CrawlerCorpse = library.Find("Drops/CrawlerCorpse");
        t.PeaShooterPickup = library.Find("Drops/PeaShooterPickup");
        return t;
    }
    // The lambdas hold this pointer, which keeps the materials alive after the function returns
    // and lets the copies share them.
    const auto looks = std::make_shared<const ZombieLooks>();
    t.ZombieCorpse = &Corpse(library, resources, "Drops/ZombieCorpse", "Items/Corpses/ZombieCorpse", looks, false);
    t.CrawlerCorpse = &Corpse(library, resources, "Drops/CrawlerCorpse", "Items/Corpses/CrawlerCorpse", looks, true);
    auto peaShooter = Item(resources, "Items/Plants/PeaShooter");
    const auto pot = Lit("Pickup Pot", {0.6f, 0.32f, 0.2f, 1});
    const auto leaf = Lit("Pickup Leaf", {0.3f, 0.8f, 0.25f, 1});
    const auto snout = Lit("Pickup Snout", {0.18f, 0.5f, 0.14f, 1});
    t.PeaShooterPickup = &library.Register("Drops/PeaShooterPickup", [peaShooter, pot, leaf, snout](GameObject& root) {
        auto& world = root.AddComponent<Runtime::Interactable::Items::WorldItem>();
        world.Item = peaShooter->Get();
        root.AddComponent<Engine::BoxCollider>(glm::vec3(0.4f));
        // A little pea shooter in its pot: the head with its snout.
        Shape(root, PrimitiveType::Cylinder, "Pot", pot, {0, 0.1f, 0}, {0.3f, 0.1f, 0.3f});
        // The snout is a child of the head and shrinks with it: 0.55 in the head's space is about
        // 0.14 in front of its centre. The 90 degree turn lays the cylinder along z.
        GameObject& head = Shape(root, PrimitiveType::Sphere, "Pea Head", leaf, {0, 0.35f, 0}, glm::vec3(0.25f));
        Shape(head, PrimitiveType::Cylinder, "Snout", snout, {0, 0, 0.55f}, {0.45f, 0.35f, 0.45f}, {90, 0, 0});
    });
    // The kinds' assets name the drops above.
    const Kind basicKind = LoadKind(resources, "Basic", "basic", false, false);
    // The accessory flag is true for the cone and the bucket, whose builders read
    // BreakableEnemyAccessory; the shield flag is true for the door carrier alone.
    const Kind coneKind = LoadKind(resources, "Cone", "cone", true, false);
    const Kind bucketKind = LoadKind(resources, "Bucket", "bucket", true, false);
    const Kind doorCarrierKind = LoadKind(resources, "DoorCarrier", "door_carrier", false, true);
    const Kind crawlerKind = LoadKind(resources, "Crawler", "crawler", false, false);
    // The zombie lambdas below capture these by reference. That binds to the templates inside the
    // library and not to the local names, so the library must not move or drop them while zombies
    // can still be built.
    const Engine::Template& coneDebris = Debris(library, "Debris/Cone", PrimitiveType::Cylinder, ConeOrange, {0.3f, 0.2f, 0.3f});
    const Engine::Template& bucketDebris = Debris(library, "Debris/Bucket", PrimitiveType::Cylinder, BucketGrey, {0.36f, 0.2f, 0.36f});
    const Engine::Template& doorDebris = Debris(library, "Debris/Door", PrimitiveType::Cube, DoorBrown, {0.9f, 1.6f, 0.08f});

    // The plain sequence the other kinds extend: body, enemy component, drops, then animator and
    // head target.
    t.Basic = &library.Register("Zombies/Basic", [basicKind, looks](GameObject& root) {
        BuildBody(root, *looks, false);
        AddZombie(root, *basicKind);
        AddDrops(root, *basicKind);
        Finish(root);
    });
    t.Cone = &library.Register("Zombies/Cone", [coneKind, looks, &coneDebris](GameObject& root) {
        Body body = BuildBody(root, *looks, false);
        AddZombie(root, *coneKind);
        // A traffic cone: its square foot on the crown, the tapering cone with a white band.
        GameObject& cone = Shape(*body.Head, PrimitiveType::Cube, "Cone", looks->Cone, {0, 0.42f, 0}, {1.0f, 0.08f, 1.0f});
        GameObject& tip = cone.CreateChild("Cone Body");
        // The scale undoes the flattening of the foot, which is only 0.08 high: 16 times 0.08
        // makes the cone 1.28 high in the head's space. Changing the foot's height changes the
        // cone's too.
        tip.GetTransform().SetLocalScale({0.85f, 16.0f, 0.85f});
        tip.AddComponent<Engine::MeshRenderer>(ConeMesh(), looks->Cone);
        // At 9.6 of 16 the band sits 60% of the way up, where the cone is 0.85 times 0.4, or 0.34,
        // wide. A width of 0.37 lets it stand just clear of the surface.
        Shape(cone, PrimitiveType::Cylinder, "Cone Band", looks->ConeStripe, {0, 9.6f, 0}, {0.37f, 1.0f, 0.37f});
        auto& accessory = root.AddComponent<Runtime::Enemy::Simple::BreakableEnemyAccessory>();
        // The accessory is told which object to treat as the worn cone and which template stands
        // for the broken one. The foot is enough, because the cone body and band are its children.
        accessory.attachedVisual = &cone;
        accessory.brokenTemplate = &coneDebris;
        // Read without a null test; LoadKind was asked to check this kind as one with an
        // accessory.
        accessory.remainingHealthFraction = coneKind->BreakableEnemyAccessory->remainingHealthFraction;
        AddDrops(root, *coneKind);
        Finish(root);
    });
    t.Bucket = &library.Register("Zombies/Bucket", [bucketKind, looks, &bucketDebris](GameObject& root) {
        Body body = BuildBody(root, *looks, false);
        AddZombie(root, *bucketKind);
        // A child of the head, so it follows the head and takes its scale: 1.1 across becomes
        // about 0.46 on a head of 0.42.
        GameObject& bucket = Shape(*body.Head, PrimitiveType::Cylinder, "Bucket", looks->Bucket, {0, 0.45f, 0},
                                   {1.1f, 0.5f, 1.1f});
        // Its rim, so it reads as a pail pulled down over the head.
        Shape(bucket, PrimitiveType::Cylinder, "Bucket Rim", looks->Bucket, {0, -0.95f, 0}, {1.08f, 0.1f, 1.08f});
        auto& accessory = root.AddComponent<Runtime::Enemy::Simple::BreakableEnemyAccessory>();
        accessory.attachedVisual = &bucket;
        accessory.brokenTemplate = &bucketDebris;
        accessory.remainingHealthFraction = bucketKind->BreakableEnemyAccessory->remainingHealthFraction;
        AddDrops(root, *bucketKind);
        Finish(root);
    });
    t.DoorCarrier = &library.Register("Zombies/DoorCarrier", [doorCarrierKind, looks, &doorDebris](GameObject& root) {
        Body body = BuildBody(root, *looks, false);
        AddZombie(root, *doorCarrierKind);
        // The door hangs on the model, 0.45 in front, and so does not depend on the head or the
        // arms.
        GameObject& door = Shape(*body.Model, PrimitiveType::Cube, "Carried Door", looks->Door, {0, 0.95f, 0.45f},
                                 {0.9f, 1.6f, 0.08f});
        // A screen door's panel and knob on the side facing the garden.
        Shape(door, PrimitiveType::Cube, "Door Panel", looks->DoorPanel, {0, 0.22f, 0.6f}, {0.7f, 0.3f, 0.3f});
        // The door's scale is very uneven, so the knob's is chosen to cancel it: 0.09 by 0.9, 0.05
        // by 1.6 and 0.9 by 0.08 come to about 0.08, 0.08 and 0.07, nearly a ball.
        Shape(door, PrimitiveType::Sphere, "Door Knob", looks->Brass, {0.36f, -0.05f, 0.9f}, {0.09f, 0.05f, 0.9f});
        auto& shield = root.AddComponent<Runtime::Enemy::Simple::EnemyDoorShield>();
        // The durability comes from the shield settings in the asset, which LoadKind was asked to
        // check for this kind.
        shield.maxDurability = doorCarrierKind->EnemyDoorShield->maxDurability;
        shield.attachedVisual = &door;
        shield.brokenTemplate = &doorDebris;
        AddDrops(root, *doorCarrierKind);
        // Replaces the call to Finish, since this kind needs both arm poses: -80 degrees with the
        // door and -70 without it. The head target is then added as Finish would do.
        auto& animator = root.AddComponent<Runtime::Enemy::Simple::ZombieAnimator>();
        animator.shieldedController = ZombieController("Zombie Shielded", true);
        animator.unshieldedController = ZombieController("Zombie", false);
        root.AddComponent<Runtime::Enemy::Simple::EnemyHeadTarget>();
    });
    // Passing true selects the low body with its own skin and collider; the remaining steps are
    // those of the basic zombie.
    t.Crawler = &library.Register("Zombies/Crawler", [crawlerKind, looks](GameObject& root) {
        BuildBody(root, *looks, true);
        AddZombie(root, *crawlerKind);
        AddDrops(root, *crawlerKind);
        Finish(root);
    });
    // Done last, when the result holds the zombie templates. The ids come from separate assets, so
    // a clash between two of them could not be seen while loading one.
    Runtime::Enemy::Simple::RequireDistinctEnemyTypeIds(t.All());
    return t;
}

} // namespace Content
