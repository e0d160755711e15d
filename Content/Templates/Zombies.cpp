#include "Content/Templates/Zombies.h"
#include "Content/Templates/Looks.h"

#include <cmath>
#include <memory>
#include <string>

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

using Engine::GameObject;
using Engine::PrimitiveType;
using Runtime::Enemy::Simple::SimpleEnemy;
using MaterialPtr = std::shared_ptr<Engine::Material>;

// Colours the screen tests look for.
constexpr glm::vec4 Skin{0.45f, 0.62f, 0.36f, 1};
constexpr glm::vec4 CrawlerSkin{0.55f, 0.42f, 0.62f, 1};
constexpr glm::vec4 Shirt{0.32f, 0.36f, 0.5f, 1};
constexpr glm::vec4 ConeOrange{1.0f, 0.45f, 0.05f, 1};
constexpr glm::vec4 BucketGrey{0.72f, 0.74f, 0.8f, 1};
constexpr glm::vec4 DoorBrown{0.5f, 0.3f, 0.14f, 1};

using Looks::Lit;

GameObject& Shape(GameObject& parent, PrimitiveType type, const std::string& name, const MaterialPtr& material,
                  const glm::vec3& position, const glm::vec3& scale, const glm::vec3& euler = {0, 0, 0}) {
    GameObject& shape = Engine::CreatePrimitive(parent, type, name);
    shape.GetTransform().SetLocalPosition(position);
    shape.GetTransform().SetLocalEulerAngles(euler);
    shape.GetTransform().SetLocalScale(scale);
    shape.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    return shape;
}

// Arms swing while walking and reach forward while eating.
std::shared_ptr<const Engine::AnimatorController> ZombieController(const std::string& name, bool shielded) {
    using namespace Engine;
    const auto arms = [shielded](float walk, float eat) {
        return [shielded, walk, eat](Animator& animator, float progress) {
            for (const char* side : {"Arm L", "Arm R"}) {
                Transform* arm = animator.GetTransform().Find(side);
                if (!arm) continue;
                const float phase = std::string(side) == "Arm L" ? 0.0f : 3.14159f;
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
                     const float p = std::min(1.0f, progress);
                     animator.GetTransform().SetLocalEulerAngles({-90.0f * p * p, 0, 0});
                 }}};
    return AnimatorController::Create(std::move(d));
}

struct Body {
    GameObject* Model = nullptr;
    GameObject* Head = nullptr;
};

// Capsule body on a root collider, a head with its tip, two arms; all on the "Enemy" layer.
Body BuildBody(GameObject& root, const glm::vec4& skin, bool low) {
    const auto skinMaterial = Lit("Zombie Skin", skin);
    const auto shirt = Lit("Zombie Shirt", Shirt);
    auto& collider = low ? root.AddComponent<Engine::CapsuleCollider>(0.35f, 0.9f, 2, glm::vec3(0, 0.35f, 0))
                         : root.AddComponent<Engine::CapsuleCollider>(0.35f, 1.8f, 1, glm::vec3(0, 0.9f, 0));
    (void)collider;
    GameObject& model = root.CreateChild("Model");
    Body body;
    body.Model = &model;
    if (low) {
        Shape(model, PrimitiveType::Capsule, "Torso", shirt, {0, 0.32f, 0}, {0.6f, 0.45f, 0.6f}, {90, 0, 0});
        body.Head = &Shape(model, PrimitiveType::Sphere, "Head", skinMaterial, {0, 0.35f, 0.55f}, glm::vec3(0.36f));
        Shape(model, PrimitiveType::Cube, "Arm L", skinMaterial, {-0.3f, 0.2f, 0.5f}, {0.12f, 0.12f, 0.6f});
        Shape(model, PrimitiveType::Cube, "Arm R", skinMaterial, {0.3f, 0.2f, 0.5f}, {0.12f, 0.12f, 0.6f});
    } else {
        Shape(model, PrimitiveType::Capsule, "Torso", shirt, {0, 0.9f, 0}, {0.6f, 0.9f, 0.45f});
        body.Head = &Shape(model, PrimitiveType::Sphere, "Head", skinMaterial, {0, 1.98f, 0.05f}, glm::vec3(0.4f));
        for (const char* side : {"Arm L", "Arm R"}) {
            const float x = std::string(side) == "Arm L" ? -0.38f : 0.38f;
            GameObject& pivot = model.CreateChild(side);
            pivot.GetTransform().SetLocalPosition({x, 1.35f, 0});
            Shape(pivot, PrimitiveType::Cube, "Sleeve", skinMaterial, {0, -0.3f, 0}, {0.13f, 0.6f, 0.13f});
        }
    }
    GameObject& tip = body.Head->CreateChild("HeadTop_End");
    tip.GetTransform().SetLocalPosition({0, 0.5f, 0});
    root.SetLayerRecursively(Engine::Layers::NameToLayer("Enemy"));
    auto& animator = model.AddComponent<Engine::Animator>(ZombieController("Zombie", false));
    (void)animator;
    return body;
}

SimpleEnemy& AddZombie(GameObject& root, const std::string& typeId, float health) {
    auto& zombie = root.AddComponent<SimpleEnemy>();
    zombie.EnemyTypeId = typeId;
    zombie.MaxHealth = health;
    zombie.MoveSpeed = 0.8f;
    zombie.ValidateTunables();
    return zombie;
}

void AddDrops(GameObject& root, const Engine::Template* corpse, const Engine::Template* pickup, bool progressive) {
    auto& drop = root.AddComponent<Runtime::Enemy::Drops::EnemyDeathDrop>();
    drop.DropTemplate = corpse;
    drop.RandomDropOptions = {{pickup, 0.03f}};
    if (progressive) drop.ProgressiveDropOptions = {{pickup, "pea_shooter", 0.2f, 0.07f}};
}

void Finish(GameObject& root) {
    root.AddComponent<Runtime::Enemy::Simple::ZombieAnimator>();
    root.AddComponent<Runtime::Enemy::Simple::EnemyHeadTarget>();
}

// A piece falling off a zombie: a primitive with a body that tumbles and is cleared later.
const Engine::Template& Debris(Engine::TemplateLibrary& library, const std::string& name, PrimitiveType type,
                               const glm::vec4& color, const glm::vec3& scale) {
    return library.Register(name, [type, color, scale, name](GameObject& root) {
        Shape(root, type, "Piece", Lit(name, color), {0, 0, 0}, scale);
        root.AddComponent<Engine::BoxCollider>(scale);
        root.AddComponent<Engine::Rigidbody>();
    });
}

// An item asset loaded when the first copy is built: the sprites its icon names are
// registered by a load hook that runs after the templates.
class LazyItem {
public:
    LazyItem(Engine::IResources& resources, std::string name) : resources_(resources), name_(std::move(name)) {}
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> Get() {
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
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> item_;
    bool tried_ = false;
};

std::shared_ptr<LazyItem> Item(Engine::IResources& resources, const std::string& name) {
    return std::make_shared<LazyItem>(resources, name);
}

const Engine::Template& Corpse(Engine::TemplateLibrary& library, Engine::IResources& resources, const std::string& name,
                               const std::string& itemName, const glm::vec4& skin, bool low) {
    auto item = Item(resources, itemName);
    return library.Register(name, [item, skin, low](GameObject& root) {
        auto& world = root.AddComponent<Runtime::Interactable::Items::WorldItem>();
        world.Item = item->Get();
        root.AddComponent<Engine::BoxCollider>(glm::vec3(0.8f, 0.4f, 1.8f), glm::vec3(0, 0.2f, -0.8f)).SetIsTrigger(false);
        GameObject& model = root.CreateChild("Model");
        const auto skinMaterial = Lit("Corpse Skin", skin);
        const auto shirt = Lit("Corpse Shirt", Shirt);
        Shape(model, PrimitiveType::Capsule, "Torso", shirt, {0, low ? 0.32f : 0.9f, 0}, {0.6f, low ? 0.45f : 0.9f, 0.45f});
        Shape(model, PrimitiveType::Sphere, "Head", skinMaterial, {0, low ? 0.4f : 1.98f, 0.05f}, glm::vec3(0.4f));
        auto& animator = model.AddComponent<Engine::Animator>(CorpseController());
        auto& corpse = root.AddComponent<Runtime::Enemy::Drops::CorpseAnimator>();
        corpse.animator = &animator;
        corpse.groundOffset = Engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.12f, 0, 0}, {1, 0.05f, 0, 0}});
        corpse.settledSinkDepth = 0.08f;
    });
}

} // namespace

ZombieTemplates RegisterZombieTemplates(Engine::TemplateLibrary& library, Engine::IResources& resources) {
    ZombieTemplates t;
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
    t.ZombieCorpse = &Corpse(library, resources, "Drops/ZombieCorpse", "Items/Corpses/ZombieCorpse", Skin, false);
    t.CrawlerCorpse = &Corpse(library, resources, "Drops/CrawlerCorpse", "Items/Corpses/CrawlerCorpse", CrawlerSkin, true);
    auto peaShooter = Item(resources, "Items/Plants/PeaShooter");
    t.PeaShooterPickup = &library.Register("Drops/PeaShooterPickup", [peaShooter](GameObject& root) {
        auto& world = root.AddComponent<Runtime::Interactable::Items::WorldItem>();
        world.Item = peaShooter->Get();
        root.AddComponent<Engine::BoxCollider>(glm::vec3(0.4f));
        Shape(root, PrimitiveType::Cylinder, "Pot", Lit("Pickup Pot", {0.6f, 0.32f, 0.2f, 1}), {0, 0.1f, 0}, {0.3f, 0.1f, 0.3f});
        Shape(root, PrimitiveType::Sphere, "Pea Head", Lit("Pickup Leaf", {0.3f, 0.8f, 0.25f, 1}), {0, 0.35f, 0}, glm::vec3(0.25f));
    });
    const Engine::Template* corpse = t.ZombieCorpse;
    const Engine::Template* pickup = t.PeaShooterPickup;
    const Engine::Template& coneDebris = Debris(library, "Debris/Cone", PrimitiveType::Cylinder, ConeOrange, {0.3f, 0.2f, 0.3f});
    const Engine::Template& bucketDebris = Debris(library, "Debris/Bucket", PrimitiveType::Cylinder, BucketGrey, {0.36f, 0.2f, 0.36f});
    const Engine::Template& doorDebris = Debris(library, "Debris/Door", PrimitiveType::Cube, DoorBrown, {0.9f, 1.6f, 0.08f});

    t.Basic = &library.Register("Zombies/Basic", [corpse, pickup](GameObject& root) {
        BuildBody(root, Skin, false);
        AddZombie(root, "basic", 10);
        AddDrops(root, corpse, pickup, false);
        Finish(root);
    });
    t.Cone = &library.Register("Zombies/Cone", [corpse, pickup, &coneDebris](GameObject& root) {
        Body body = BuildBody(root, Skin, false);
        AddZombie(root, "cone", 18);
        GameObject& cone = Shape(*body.Head, PrimitiveType::Cylinder, "Cone", Lit("Cone", ConeOrange), {0, 0.75f, 0},
                                 {0.9f, 0.6f, 0.9f});
        auto& accessory = root.AddComponent<Runtime::Enemy::Simple::BreakableEnemyAccessory>();
        accessory.attachedVisual = &cone;
        accessory.brokenTemplate = &coneDebris;
        AddDrops(root, corpse, pickup, true);
        Finish(root);
    });
    t.Bucket = &library.Register("Zombies/Bucket", [corpse, pickup, &bucketDebris](GameObject& root) {
        Body body = BuildBody(root, Skin, false);
        AddZombie(root, "bucket", 30);
        GameObject& bucket = Shape(*body.Head, PrimitiveType::Cylinder, "Bucket", Lit("Bucket", BucketGrey), {0, 0.45f, 0},
                                   {1.1f, 0.5f, 1.1f});
        auto& accessory = root.AddComponent<Runtime::Enemy::Simple::BreakableEnemyAccessory>();
        accessory.attachedVisual = &bucket;
        accessory.brokenTemplate = &bucketDebris;
        AddDrops(root, corpse, pickup, true);
        Finish(root);
    });
    t.DoorCarrier = &library.Register("Zombies/DoorCarrier", [corpse, pickup, &doorDebris](GameObject& root) {
        Body body = BuildBody(root, Skin, false);
        AddZombie(root, "door_carrier", 18);
        GameObject& door = Shape(*body.Model, PrimitiveType::Cube, "Carried Door", Lit("Carried Door", DoorBrown),
                                 {0, 0.95f, 0.45f}, {0.9f, 1.6f, 0.08f});
        auto& shield = root.AddComponent<Runtime::Enemy::Simple::EnemyDoorShield>();
        shield.maxDurability = 8;
        shield.attachedVisual = &door;
        shield.brokenTemplate = &doorDebris;
        AddDrops(root, corpse, pickup, false);
        auto& animator = root.AddComponent<Runtime::Enemy::Simple::ZombieAnimator>();
        animator.shieldedController = ZombieController("Zombie Shielded", true);
        animator.unshieldedController = ZombieController("Zombie", false);
        root.AddComponent<Runtime::Enemy::Simple::EnemyHeadTarget>();
    });
    const Engine::Template* crawlerCorpse = t.CrawlerCorpse;
    t.Crawler = &library.Register("Zombies/Crawler", [crawlerCorpse, pickup](GameObject& root) {
        BuildBody(root, CrawlerSkin, true);
        SimpleEnemy& zombie = AddZombie(root, "crawler", 12);
        zombie.RequiresLobbedProjectiles = true;
        zombie.MoveSpeed = 0.7f;
        AddDrops(root, crawlerCorpse, pickup, false);
        Finish(root);
    });
    Runtime::Enemy::Simple::RequireDistinctEnemyTypeIds(t.All());
    return t;
}

} // namespace Content
