/*
 * Registers templates for four defender plants and for what they fire: peas, a melon shell and its
 * burst. RegisterDefenderTemplates makes the shared materials and animation controllers once, then
 * stores a builder function per template that assembles a copy under a given root. Projectiles are
 * registered before the plants that fire them, because the plants' builders refer to those
 * templates. A plant's builder joins its health, collider and shapes with an animator, a power
 * that attacks through that animator, and a pickup for its item.
 */
#include "Content/Templates/Defenders.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include <cmath>
#include <memory>
#include <string>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"
#include "Runtime/Plants/Attack/FrostPeaProjectile.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Attack/WatermelonProjectile.h"
#include "Runtime/Plants/Attack/WindPulseVfx.h"
#include "Engine/Render/ParticleSystem.h"
#include "Runtime/Plants/Power/MushroomGustPower.h"
#include "Runtime/Plants/Power/WatermelonLobPower.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/PeaShootPower.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::PrimitiveType;
using MaterialPtr = std::shared_ptr<Material>;

using Looks::Lit;
using Scenery::Pi;
using Scenery::Shape;

// Looked up by layer name, so the "Enemy" layer must be defined under exactly this name for the
// powers to find targets.
std::uint32_t EnemyMask() { return Engine::Layers::GetMask({"Enemy"}); }

// The item a plant's pickup hands out. Null while the item itself is loading (its load
// checks the template's first copy), so that copy goes without one.
std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> PickupItem(Engine::IResources& resources,
                                                                           const std::string& name) {
    try {
        return resources.Load<Config::Inventory::Item::PlantItemConfig>(name);
    } catch (const std::exception&) {
        // Nothing is logged, since a null is an expected result here; any other std::exception
        // from the load ends the same way.
        return nullptr;
    }
}

// "Idle" sways gently; "Attack" pulls the head back and snaps it forward, its clip named
// for the animator to find, its speed following "AttackSpeed".
std::shared_ptr<const Engine::AnimatorController> HeadController(const std::string& name, const char* headPath,
                                                                 const glm::vec3& rest, float recoil) {
    using Animation = Runtime::Plants::Animation::PeaShooterAttackAnimator;
    // The pose functions outlive this call, so they keep their own copy of the path instead of the
    // caller's pointer.
    const std::string path = headPath;
    // Makes a pose function for a given pull. The sine is 0 at the start and end of the state and
    // 1 in the middle, so the part leaves its rest position and returns to it without a jump. With
    // a pull of 0.12 it sits 0.085 back at a quarter of the way and 0.12 back at half.
    const auto pose = [path, rest](float back) {
        return [path, rest, back](Engine::Animator& animator, float progress) {
            // One controller serves many plants, so the moving part is looked up under the
            // animator passed in and cannot be stored here. If the path does not match a child,
            // the pose does nothing.
            Engine::Transform* head = animator.GetTransform().Find(path);
            if (head == nullptr) return;
            // This sets the position outright, counted from the rest point. The rest point must
            // therefore equal the place where the builder puts the part, or the part would shift
            // once the animation runs.
            head->SetLocalPosition(rest + glm::vec3(0.0f, 0.0f, -back * std::sin(Pi * progress)));
        };
    };
    Engine::AnimatorControllerDescription d;
    d.Name = name;
    d.Parameters.push_back({Animation::AttackSpeedParameter, Engine::AnimatorParameterType::Float, 1.0f});
    Engine::AnimatorState idle;
    idle.Name = Animation::IdleState;
    idle.Length = 2.0f;
    idle.Loop = true;
    // A tenth of the attack's movement: 0.012 for the pea shooter.
    idle.Pose = pose(recoil * 0.1f);
    Engine::AnimatorState attack;
    attack.Name = Animation::AttackState;
    attack.Length = 0.8f;
    attack.SpeedParameter = Animation::AttackSpeedParameter;
    attack.Clip = name + "_attack";
    // At normal speed the full pull is reached after 0.4 of the 0.8 seconds.
    attack.Pose = pose(recoil);
    d.States = {idle, attack};
    // The only transition leads from the attack back to idle. None leads into the attack, so that
    // state has to be started from code.
    d.Transitions.push_back({Animation::AttackState, Animation::IdleState, {}, true, 1.0f, 0.0f, false});
    d.DefaultState = Animation::IdleState;
    return Engine::AnimatorController::Create(std::move(d));
}

// Filled by position in RegisterDefenderTemplates, so the order of the fields matters. Copies of a
// palette share the same materials.
struct Palette {
    MaterialPtr Stem, Leaf, Head, Muzzle;
    // Ice crystals on the frost pea shooter's crown; none on the green one.
    MaterialPtr Crystal = nullptr;
};

// Builds both the green and the frost pea shooter; palette, projectile and item are what set them
// apart. The item may be null, and the pickup is then added without one.
void BuildPeaShooter(GameObject& root, const Palette& colors, const Engine::Template* pea,
                     const std::shared_ptr<const Engine::AnimatorController>& controller,
                     std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> item) {
    auto& plant = root.AddComponent<Runtime::Plants::Core::BasePlant>();
    plant.MaxHealth = 20.0f;
    // Called after the health is set, so that it works on 20 and not on the default.
    plant.OnValidate();
    // One collider for the whole plant: zombies and rays see it, the use ray reaches the
    // place through it.
    root.AddComponent<Engine::BoxCollider>(glm::vec3(0.6f, 1.3f, 0.6f), glm::vec3(0.0f, 0.65f, 0.0f));

    Shape(root, PrimitiveType::Cylinder, "Stem", colors.Stem, {0, 0.45f, 0}, {0.12f, 0.45f, 0.12f});
    GameObject& leaves = root.CreateChild("Leaves");
    Shape(leaves, PrimitiveType::Sphere, "Leaf West", colors.Leaf, {-0.22f, 0.08f, 0}, {0.4f, 0.06f, 0.2f},
          {0, 0, 15.0f});
    Shape(leaves, PrimitiveType::Sphere, "Leaf East", colors.Leaf, {0.22f, 0.08f, 0}, {0.4f, 0.06f, 0.2f},
          {0, 0, -15.0f});
    // Must equal the rest position given to the controller for "Head" in
    // RegisterDefenderTemplates.
    const glm::vec3 rest{0, 1.0f, 0};
    // The controller finds this object by its name, so renaming it would stop the animation. The
    // parts below are its children: they move with it and are measured in its scale, which puts
    // the muzzle's centre 0.55 * 0.45 = 0.25 in front of the head's.
    GameObject& head = Shape(root, PrimitiveType::Sphere, "Head", colors.Head, rest, {0.45f, 0.45f, 0.45f});
    GameObject& muzzle = Shape(head, PrimitiveType::Cylinder, "Muzzle", colors.Muzzle, {0, 0, 0.55f},
                               {0.45f, 0.35f, 0.45f}, {90.0f, 0, 0});
    // The leaf crest at the back of the head: the pea shooter's outline from behind and the side.
    Shape(head, PrimitiveType::Sphere, "Crest", colors.Leaf, {0, 0.3f, -0.55f}, {0.3f, 0.1f, 0.62f}, {-35.0f, 0, 0});
    if (colors.Crystal) {
        // The lean grows with the distance from the middle: -0.2 * 60 gives -12 degrees and 0.22 *
        // 60 gives 13.2, so the crystals tilt to opposite sides.
        for (const float x : {-0.2f, 0.22f}) {
            Shape(head, PrimitiveType::Cube, "Frost Crystal", colors.Crystal, {x, 0.5f, 0.05f}, {0.16f, 0.34f, 0.16f},
                  {0, 45.0f, x * 60.0f});
        }
    }
    GameObject& shootPoint = root.CreateChild("ShootPoint");
    // A child of the root and not of the head, so it takes on neither the head's scale nor its
    // recoil through the hierarchy. It lies slightly in front of the muzzle's tip.
    shootPoint.GetTransform().SetLocalPosition({0, 1.0f, 0.55f});

    root.AddComponent<Engine::Animator>(controller);
    auto& animator = root.AddComponent<Runtime::Plants::Animation::PeaShooterAttackAnimator>();
    animator.MuzzleAnchor = &muzzle.GetTransform();
    animator.ShootPoint = &shootPoint.GetTransform();
    // The muzzle's tip, in its own (scaled, turned) space.
    animator.MuzzleLocalOffset = {0, 1.0f, 0};

    auto& power = root.AddComponent<Runtime::Plants::Power::PeaShootPower>();
    power.ShootPoint = &shootPoint.GetTransform();
    // Only the address is kept, so the template must outlive every plant made from it.
    power.ProjectileTemplate = pea;
    power.EnemyMask = EnemyMask();
    power.SetAttackAnimator(&animator);

    auto& pickup = root.AddComponent<Runtime::Interactable::Items::Plants::PlantPickup>();
    pickup.Item = std::move(item);
}

// Both kinds of pea have the same size and collider; the flag picks the projectile component,
// while the caller supplies the matching colour.
void BuildPea(GameObject& root, const MaterialPtr& color, bool frost) {
    Shape(root, PrimitiveType::Sphere, "Body", color, {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    // The radius is half the body's width of 0.2. As a trigger the pea reports what it touches
    // without pushing it.
    root.AddComponent<Engine::SphereCollider>(0.1f).SetIsTrigger(true);
    if (frost) {
        root.AddComponent<Runtime::Plants::Attack::FrostPeaProjectile>();
    } else {
        root.AddComponent<Runtime::Plants::Attack::PeaProjectile>();
    }
}

// The part shared by the watermelon and the mushroom. The collider's centre is raised by half its
// height so that its bottom rests on the ground: a height of 1.0 puts the centre at 0.5.
void AddPlant(GameObject& root, float health, const glm::vec3& colliderSize) {
    auto& plant = root.AddComponent<Runtime::Plants::Core::BasePlant>();
    plant.MaxHealth = health;
    plant.OnValidate();
    root.AddComponent<Engine::BoxCollider>(colliderSize, glm::vec3(0.0f, colliderSize.y * 0.5f, 0.0f));
}

// The offset is measured in the muzzle object's own space, so its scale applies: 4 units on a cup
// scaled to 0.05 come to 0.2.
Runtime::Plants::Animation::PeaShooterAttackAnimator& AddAnimator(
    GameObject& root, const std::shared_ptr<const Engine::AnimatorController>& controller, Engine::Transform& muzzle,
    Engine::Transform& shootPoint, const glm::vec3& offset) {
    root.AddComponent<Engine::Animator>(controller);
    auto& animator = root.AddComponent<Runtime::Plants::Animation::PeaShooterAttackAnimator>();
    animator.MuzzleAnchor = &muzzle;
    animator.ShootPoint = &shootPoint;
    animator.MuzzleLocalOffset = offset;
    return animator;
}

void AddPickup(GameObject& root, std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> item) {
    root.AddComponent<Runtime::Interactable::Items::Plants::PlantPickup>().Item = std::move(item);
}

// Used by the plant and by its shell, which keeps the loaded melon and the flying one in the same
// colours.
struct MelonPalette {
    MaterialPtr Leaf, Arm, Rind, Stripe;
};

// The plant shows a melon lying on its arm but fires a separate object made from the shell
// template. The power gets both: the loaded melon's transform and the template.
void BuildWatermelon(GameObject& root, const MelonPalette& colors, const Engine::Template* shell,
                     const std::shared_ptr<const Engine::AnimatorController>& controller,
                     std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> item) {
    AddPlant(root, 30.0f, {0.9f, 1.0f, 0.9f});
    GameObject& leaves = root.CreateChild("Leaves");
    for (int i = 0; i < 4; ++i) {
        // The pivots turn to 45, 135, 225 and 315 degrees, and each blade is pushed outwards along
        // its own pivot, which spreads the leaves in a cross.
        const float angle = 45.0f + 90.0f * static_cast<float>(i);
        GameObject& pivot = leaves.CreateChild("Leaf " + std::to_string(i));
        pivot.GetTransform().SetLocalEulerAngles({0, angle, 0});
        Shape(pivot, PrimitiveType::Sphere, "Blade", colors.Leaf, {0, 0.06f, 0.38f}, {0.42f, 0.05f, 0.6f});
    }
    // The leafy head the catapult arm grows from.
    Shape(root, PrimitiveType::Sphere, "Body", colors.Leaf, {0, 0.28f, 0}, {0.56f, 0.46f, 0.56f});
    GameObject& arm = root.CreateChild("Arm");
    // The controller moves this object by the name "Arm" from this same position; keep both in
    // step with the call in RegisterDefenderTemplates. Cup and loaded melon are its children and
    // swing along.
    arm.GetTransform().SetLocalPosition({0, 0.35f, -0.1f});
    Shape(arm, PrimitiveType::Cube, "Beam", colors.Arm, {0, 0.25f, -0.15f}, {0.1f, 0.1f, 0.7f}, {-30.0f, 0, 0});
    GameObject& cup = Shape(arm, PrimitiveType::Cylinder, "Cup", colors.Arm, {0, 0.45f, -0.45f}, {0.34f, 0.05f, 0.34f});
    // At the shell's own scale, so the shell leaves looking as large as it grew.
    GameObject& loaded = arm.CreateChild("LoadedWatermelon");
    loaded.GetTransform().SetLocalPosition({0, 0.6f, -0.45f});
    Shape(loaded, PrimitiveType::Sphere, "Rind", colors.Rind, {0, 0, 0}, {0.27f, 0.27f, 0.27f});
    // Striped like the shell it becomes.
    for (int i = 0; i < 2; ++i) {
        // The disc is 0.275 wide against the rind's 0.27, so just its edge stands out and shows as
        // a thin band. The two bands cross at 45 and 135 degrees.
        Shape(loaded, PrimitiveType::Cylinder, "Stripe", colors.Stripe, {0, 0, 0}, {0.275f, 0.004f, 0.275f},
              {0, 0, 45.0f + 90.0f * static_cast<float>(i)});
    }
    // The cup starts out empty; the power is given the transform below.
    loaded.SetActive(false);
    GameObject& shootPoint = root.CreateChild("ShootPoint");
    shootPoint.GetTransform().SetLocalPosition({0, 0.9f, -0.5f});

    auto& animator = AddAnimator(root, controller, cup.GetTransform(), shootPoint.GetTransform(), {0, 4.0f, 0});
    // At normal speed this is 0.4375 * 0.8 = 0.35 seconds into the attack, just before the arm is
    // furthest forward at 0.4 seconds.
    animator.SetProjectileReleaseNormalizedTime(0.4375f);
    auto& power = root.AddComponent<Runtime::Plants::Power::WatermelonLobPower>();
    power.ShootPoint = &shootPoint.GetTransform();
    power.LoadedWatermelon = &loaded.GetTransform();
    power.ProjectileTemplate = shell;
    power.EnemyMask = EnemyMask();
    power.SetAttackAnimator(&animator);
    AddPickup(root, std::move(item));
}

struct MushroomPalette {
    MaterialPtr Stem, Cap, Spots;
};

// Unlike the other plants, this one gets no projectile template: its power works with the wind
// effect and the enemy mask.
void BuildMushroom(GameObject& root, const MushroomPalette& colors,
                   const std::shared_ptr<const Engine::AnimatorController>& controller,
                   std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> item) {
    AddPlant(root, 25.0f, {0.9f, 1.0f, 0.9f});
    Shape(root, PrimitiveType::Cylinder, "Stem", colors.Stem, {0, 0.35f, 0}, {0.26f, 0.35f, 0.26f});
    // The name and position must match the controller made for "Cap". The cap also stands in as
    // the muzzle, and its spots are children that move with it.
    GameObject& cap = Shape(root, PrimitiveType::Sphere, "Cap", colors.Cap, {0, 0.75f, 0}, {1.0f, 0.42f, 1.0f});
    Shape(cap, PrimitiveType::Sphere, "Spot", colors.Spots, {0.2f, 0.35f, 0.2f}, {0.18f, 0.3f, 0.18f});
    Shape(cap, PrimitiveType::Sphere, "Spot", colors.Spots, {-0.25f, 0.3f, -0.1f}, {0.15f, 0.3f, 0.15f});
    GameObject& shootPoint = root.CreateChild("ShootPoint");
    shootPoint.GetTransform().SetLocalPosition({0, 0.8f, 0.45f});
    GameObject& wind = root.CreateChild("Wind");
    auto& vfx = wind.AddComponent<Runtime::Plants::Attack::WindPulseVfx>();

    // The cap is not scaled along z, so the offset is a true 0.45 forwards, level with the shoot
    // point.
    auto& animator = AddAnimator(root, controller, cap.GetTransform(), shootPoint.GetTransform(), {0, 0, 0.45f});
    auto& power = root.AddComponent<Runtime::Plants::Power::MushroomGustPower>();
    power.ShootPoint = &shootPoint.GetTransform();
    power.PulseVfx = &vfx;
    power.EnemyMask = EnemyMask();
    power.SetAttackAnimator(&animator);
    AddPickup(root, std::move(item));
}

// The meshes sit under a child of their own, which the projectile receives as its visual apart
// from the root. No collider is added here, in contrast to the pea.
void BuildShell(GameObject& root, const MelonPalette& colors, const Engine::Template* burst) {
    GameObject& visual = root.CreateChild("Visual");
    // A striped melon: the rind with three dark bands around it.
    Shape(visual, PrimitiveType::Sphere, "Rind", colors.Rind, {0, 0, 0}, {0.27f, 0.27f, 0.27f});
    // Bands at 0, 60 and 120 degrees are evenly spread, since a band turned by 180 degrees falls
    // on itself.
    for (int i = 0; i < 3; ++i) {
        Shape(visual, PrimitiveType::Cylinder, "Stripe", colors.Stripe, {0, 0, 0}, {0.275f, 0.004f, 0.275f},
              {0, 0, 60.0f * static_cast<float>(i)});
    }
    auto& shell = root.AddComponent<Runtime::Plants::Attack::WatermelonProjectile>();
    shell.visual = &visual.GetTransform();
    shell.impactEffect = burst;
    // Half the rind's width of 0.27; change it whenever the rind's size changes.
    shell.modelRadius = 0.135f;
}

// Two particle systems with equal settings and different colours, one on the root and one on a
// child. Neither plays on awake, so the effect has to be started by whoever creates it.
void BuildBurst(GameObject& root, const MaterialPtr& particles) {
    const auto configure = [&](Engine::ParticleSystem& system, const glm::vec4& color) {
        system.Looping = false;
        system.PlayOnAwake = false;
        system.Duration = 0.4f;
        system.StartLifetime = 0.6f;
        system.StartSpeed = 3.5f;
        system.StartSize = 0.18f;
        system.StartColor = color;
        system.GravityModifier = 1.0f;
        // No steady stream: all particles come from the single burst of 24 at the start, which
        // makes 48 for both systems together.
        system.RateOverTime = 0.0f;
        system.Bursts = {{0.0f, 24}};
        system.Shape = Engine::ParticleShape::Sphere;
        system.ShapeRadius = 0.15f;
        // Particles already thrown out stay where they are in the world, even if the object moves.
        system.SimulationSpace = Engine::ParticleSimulationSpace::World;
        system.SetMaterial(particles);
    };
    // The flesh and the rind.
    configure(root.AddComponent<Engine::ParticleSystem>(), {1.0f, 0.42f, 0.55f, 1.0f});
    configure(root.CreateChild("Rind").AddComponent<Engine::ParticleSystem>(), {0.25f, 0.7f, 0.25f, 1.0f});
}

} // namespace

// The builders run after this function has returned, so they hold materials, palettes and
// controllers by value. The library and the resources have to outlive this call for the builders
// to work.
void RegisterDefenderTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources) {
    // Shared by every copy.
    const auto peaGreen = Lit("Pea", {0.35f, 0.85f, 0.2f, 1.0f});
    const auto frostBlue = Lit("Frost Pea", {0.6f, 0.88f, 1.0f, 1.0f});
    const Palette green{Lit("Pea Shooter Stem", {0.2f, 0.55f, 0.18f, 1.0f}),
                        Lit("Pea Shooter Leaves", {0.16f, 0.48f, 0.14f, 1.0f}),
                        Lit("Pea Shooter Head", {0.3f, 0.78f, 0.22f, 1.0f}),
                        Lit("Pea Shooter Muzzle", {0.18f, 0.5f, 0.14f, 1.0f}), nullptr};
    const Palette ice{Lit("Frost Pea Shooter Stem", {0.3f, 0.6f, 0.75f, 1.0f}),
                      Lit("Frost Pea Shooter Leaves", {0.35f, 0.65f, 0.8f, 1.0f}),
                      Lit("Frost Pea Shooter Head", {0.55f, 0.85f, 1.0f, 1.0f}),
                      Lit("Frost Pea Shooter Muzzle", {0.35f, 0.62f, 0.85f, 1.0f}),
                      Lit("Frost Pea Shooter Crystal", {0.88f, 0.97f, 1.0f, 1.0f})};

    const Engine::Template& pea = templates.Register(PeaTemplateName, [peaGreen](GameObject& root) {
        BuildPea(root, peaGreen, false);
    });
    const Engine::Template& frostPea = templates.Register(FrostPeaTemplateName, [frostBlue](GameObject& root) {
        BuildPea(root, frostBlue, true);
    });

    // Shared by the green and the frost pea shooter, because both have a "Head" at the same rest
    // position.
    const auto peaController = HeadController("pea_shooter", "Head", {0, 1.0f, 0}, 0.12f);
    // A pointer, so that the copying captures below copy just the address and not the resources
    // object.
    Engine::IResources* source = &resources;
    // The pea is captured by reference and so names the registered template itself, not a local
    // variable. The item is requested inside the builder, once per copy, so a copy built after the
    // item has loaded can receive it.
    templates.Register(PeaShooterTemplateName, [=, &pea](GameObject& root) {
        BuildPeaShooter(root, green, &pea, peaController, PickupItem(*source, "Items/Plants/PeaShooter"));
    });
    templates.Register(FrostPeaShooterTemplateName, [=, &frostPea](GameObject& root) {
        BuildPeaShooter(root, ice, &frostPea, peaController, PickupItem(*source, "Items/Plants/FrostPeaShooter"));
    });

    const MelonPalette melon{Lit("Watermelon Leaves", {0.18f, 0.5f, 0.16f, 1.0f}),
                             Lit("Watermelon Arm", {0.5f, 0.36f, 0.2f, 1.0f}),
                             Lit("Watermelon Rind", {0.3f, 0.72f, 0.25f, 1.0f}),
                             Lit("Watermelon Stripe", {0.08f, 0.32f, 0.1f, 1.0f})};
    auto burstParticles = Material::Create("Watermelon Burst", Engine::MaterialShader::Particle);
    // The order is burst, then shell, then plant, as each builder needs the template registered
    // before it.
    const Engine::Template& burst = templates.Register(WatermelonBurstTemplateName, [burstParticles](GameObject& root) {
        BuildBurst(root, burstParticles);
    });
    const Engine::Template& shell = templates.Register(WatermelonShellTemplateName, [melon, &burst](GameObject& root) {
        BuildShell(root, melon, &burst);
    });
    // The negative recoil turns the movement round: the arm goes up to 0.25 forwards in the
    // attack, and 0.025 when idle, instead of being pulled back.
    const auto armController = HeadController("watermelon", "Arm", {0, 0.35f, -0.1f}, -0.25f);
    templates.Register(WatermelonTemplateName, [=, &shell](GameObject& root) {
        BuildWatermelon(root, melon, &shell, armController, PickupItem(*source, "Items/Plants/Watermelon"));
    });

    const MushroomPalette mushroom{Lit("Mushroom Stem", {0.92f, 0.88f, 0.78f, 1.0f}),
                                   Lit("Mushroom Cap", {0.55f, 0.3f, 0.75f, 1.0f}),
                                   Lit("Mushroom Spots", {0.95f, 0.95f, 0.98f, 1.0f})};
    // The path and rest position repeat those of the cap in BuildMushroom; the attack pulls it
    // back by 0.15.
    const auto capController = HeadController("gust_mushroom", "Cap", {0, 0.75f, 0}, 0.15f);
    templates.Register(GustMushroomTemplateName, [=](GameObject& root) {
        BuildMushroom(root, mushroom, capController, PickupItem(*source, "Items/Plants/GustMushroom"));
    });
}

} // namespace Content
