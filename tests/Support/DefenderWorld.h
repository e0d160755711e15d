/*
 * Builds a small garden for tests to play in. SetUp loads a scene that starts empty, gives it a
 * container and fills that through the virtual Bind; the helpers then put plant places, a player,
 * targets and zombies into it. The steps depend on each other: the templates need the resources,
 * Bind needs the balance and the container, and the helpers need the scene. Places and the player
 * are injected before they wake, while targets and zombies are plain active objects. The frame
 * helpers move time on in fixed steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Content/Templates/Defenders.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Enemy/Core/IDamageable.h"
#include "Runtime/Enemy/Core/PlantFieldService.h"
#include "Runtime/Enemy/EnemyConfigTypes.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacementPolicy.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"

// Something on the "Enemy" layer that takes hits, for powers and shots to aim at.
class TestTarget final : public Engine::Behaviour, public Runtime::Enemy::Core::IDamageable {
public:
    float Health = 100.0f;
    int Hits = 0;
    float Taken = 0.0f;
    // Landing exactly on zero counts as dead: after four hits of 25 the default 100 is gone.
    bool IsAlive() const override { return Health > 0.0f; }
    // Hits on a dead target still count and health is not held at zero, so two hits of 60 leave
    // Hits at 2, Taken at 120 and Health at -20.
    void ApplyDamage(float damage) override {
        ++Hits;
        Taken += damage;
        Health -= damage;
    }
};

// Runs an action in its object's update, so destruction inside it is deferred as in play.
class FrameAction final : public Engine::Behaviour {
public:
    std::function<void()> Action;
    void Update() override {
        // The action runs from a local, so it fires once and the field is free while it runs. An
        // empty one is skipped.
        if (auto action = std::move(Action)) action();
        // A moved-from std::function may still hold something, so the field is emptied outright.
        // This also drops an action that the running one has just set.
        Action = nullptr;
    }
};

// A live garden: the game's defender templates and plant items, and the services a
// place, a plant and its shots are injected with, bound as the composition root does.
class DefenderWorld : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;
    using PlantPlace = Runtime::Interactable::Target::PlantPlace::PlantPlace;

    void SetUp() override {
        // Layers and the time scale are static state shared by the tests in one process, so each
        // test starts from known values.
        Engine::Layers::ResetToDefaults();
        Engine::Time::SetTimeScale(1.0f);
        Config::Inventory::RegisterInventoryConfigTypes(registry);
        // The game's zombies read their numbers from their kinds' assets.
        Runtime::Enemy::RegisterEnemyConfigTypes(registry);
        // The resolver asks the host only when it is called, so the resources can be made before
        // the templates are registered. It captures this, so the resources must not be used beyond
        // the fixture.
        resources = std::make_unique<Engine::ContentResources>(
            fileSystem, Engine::ContentResources::DefaultRoot(), registry,
            [this](const std::string& name) { return host.Templates().Find(name); });
        // Item icons resolve to the game's painted sprites, made once for all tests.
        resources->SetSpriteResolver([](const std::string& name) {
            // Painted at the first icon lookup rather than in SetUp, and kept until the program
            // ends, so what Find returns outlives one test's resources.
            static const Engine::UI::SpriteRegistry sprites = [] {
                Engine::UI::SpriteRegistry painted;
                Content::UiArt::GenerateUiArt(painted);
                return painted;
            }();
            return sprites.Find(name);
        });
        // Both resolvers are in place by now, for any asset loaded while the templates are
        // registered.
        Content::RegisterDefenderTemplates(host.Templates(), *resources);
        balance = Balance();

        host.Scenes().Register("Garden", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Garden");
        scene = host.Scenes().ActiveScene();
        // The scene owns the container; the fixture keeps only a plain pointer to it.
        scene->SetContainer(std::make_unique<Engine::DI::Container>(scene));
        container = scene->Container();
        Bind();
    }

    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        // The garden is left while the fixture's members still exist. Members are destroyed in
        // reverse order, so the host would otherwise go last, after the resources and the balance
        // its scene's services point to.
        host.Scenes().LoadScene("Empty");
    }

    // Common changes nothing; Rare gives 1.2 health and double attack speed.
    static std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig> Balance() {
        using namespace Config::Inventory::Item;
        auto config = std::make_shared<ItemQualityBalanceConfig>();
        config->SetName("Items/TestQualities");
        // Tiers starts without a value, so the list has to be created before push_back can reach
        // it.
        config->Tiers.emplace();
        for (ItemQuality quality : {ItemQuality::Common, ItemQuality::Rare, ItemQuality::Epic}) {
            ItemQualityTierConfig tier;
            tier.Quality = quality;
            tier.DisplayName = "tier";
            // Epic keeps the same default multipliers as Common, so a test of quality effects has
            // to use Rare.
            if (quality == ItemQuality::Rare) {
                tier.HealthMultiplier = 1.2f;
                tier.AttackSpeedMultiplier = 2.0f;
            }
            config->Tiers->push_back(tier);
        }
        return config;
    }

    // A plant item of the template with the item's own modifiers.
    std::shared_ptr<Config::Inventory::Item::PlantItemConfig> CustomItem(const std::string& templateName,
                                                                         float health = 1.0f) {
        auto item = std::make_shared<Config::Inventory::Item::PlantItemConfig>();
        item->SetName("Items/Plants/Custom");
        // Two items of one template share this id whatever their health, and the name set above is
        // the same for all custom items.
        item->Id = "custom_" + templateName;
        item->PlantTemplate = host.Templates().Find(templateName);
        item->StatModifiers.HealthMultiplier = health;
        return item;
    }

    // Runs at the end of SetUp, with the scene, container and balance ready. A derived fixture can
    // override it to add or change bindings.
    virtual void Bind() {
        using namespace Runtime;
        auto& c = *container;
        // The services bound from instances are the fixture's own members, so a test can inspect
        // the same object the garden uses.
        c.Bind<Infrastructure::Services::GameSignals::GameSignalBus,
               Infrastructure::Services::GameSignals::IGameSignalBus>()
            .To<Infrastructure::Services::GameSignals::GameSignalBus>()
            .FromInstance(signals);
        c.Bind<Infrastructure::Services::Save::ISaveRequestService>().FromInstance(saves);
        // The service gets a plain pointer, so the fixture's balance has to keep the config alive
        // as long as the service is used.
        c.Bind<Inventory::ItemQualityService>().AsSingle().WithArguments(
            static_cast<const Config::Inventory::Item::ItemQualityBalanceConfig*>(balance.get()));
        c.Bind<UI::PlantInspection::IPlantInspectionService>().FromInstance(inspection);
        c.Bind<Factory::ISceneObjectFactory>().To<Factory::InjectingSceneObjectFactory>().AsSingle().WithArguments(
            container);
        c.Bind<Plants::Attack::PeaProjectilePool, Plants::Attack::IPeaProjectilePool>()
            .To<Plants::Attack::PeaProjectilePool>()
            .AsSingle();
        c.Bind<Plants::Attack::WatermelonProjectilePool>().AsSingle();
        c.Bind<Enemy::Core::IPlantFieldService>().FromInstance(field);
        c.Bind<Interactable::Target::PlantPlace::IPlantPlacementPolicy>().FromInstance(policy);
        c.Bind<Interactable::Items::WorldItemsService>().FromInstance(worldItems);
    }

    std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> Item(const std::string& name) {
        return resources->Load<Config::Inventory::Item::PlantItemConfig>("Items/Plants/" + name);
    }

    // An object injected before it wakes, as scene objects are.
    Engine::GameObject& Injected(const std::string& name, const std::function<void(Engine::GameObject&)>& build,
                                 const glm::vec3& position = glm::vec3(0.0f)) {
        Engine::GameObject& go = scene->CreateGameObject(name);
        // Switched off before it has components, so those added by build do not wake until their
        // dependencies are filled in.
        go.SetActive(false);
        go.GetTransform().SetPosition(position);
        build(go);
        // Comes after build, so that the components and children it added are there to be
        // injected.
        container->InjectGameObject(go);
        go.SetActive(true);
        return go;
    }

    PlantPlace& Place(int lane, int column, const glm::vec3& position, bool withParent = true) {
        PlantPlace* made = nullptr;
        Injected("PlantPlace", [&](Engine::GameObject& go) {
            go.AddComponent<Engine::BoxCollider>(glm::vec3(2.0f, 0.06f, 1.5f));
            Engine::CreatePrimitive(go, Engine::PrimitiveType::Cube, "Soil");
            auto& place = go.AddComponent<PlantPlace>();
            place.SetLaneIndex(lane);
            place.SetColumnIndex(column);
            if (withParent) place.PlantParent = &go.CreateChild("PlantParent").GetTransform();
            // Injected calls the builder before it returns, so the pointer is set by the time it
            // is dereferenced below.
            made = &place;
        }, position);
        return *made;
    }

    // The player with a hotbar holding the stack in its first slot, selected.
    Runtime::Player::Interactor& Player(const Runtime::Inventory::ItemStack& stack) {
        Runtime::Player::Interactor* made = nullptr;
        Injected("Player", [&](Engine::GameObject& go) {
            auto& inventory = go.AddComponent<Runtime::Inventory::Inventory>();
            // The slots have to exist before the stack goes into slot 0 further down.
            inventory.ConfigureSlots(35, 8);
            made = &go.AddComponent<Runtime::Player::Interactor>();
            // A second call to Player makes this point to the newer inventory.
            inventoryOf = &inventory;
        });
        if (!stack.IsEmpty()) {
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
            // returns a reference.
            EXPECT_TRUE(inventoryOf->TryAddStackToSlot(0, stack));
        }
        inventoryOf->SelectSlot(0);
        return *made;
    }

    TestTarget& Target(const glm::vec3& position, const glm::vec3& size = glm::vec3(0.6f, 1.8f, 0.6f)) {
        Engine::GameObject& go = scene->CreateGameObject("Target");
        go.SetLayer(Engine::Layers::NameToLayer("Enemy"));
        go.GetTransform().SetPosition(position);
        // The box is raised by half its height, so position marks its base: a height of 1.8 puts
        // the centre at 0.9 and the box spans 0 to 1.8 above it.
        go.AddComponent<Engine::BoxCollider>(size, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
        return go.AddComponent<TestTarget>();
    }

    Runtime::Enemy::Simple::SimpleEnemy& Zombie(const glm::vec3& position, int lane) {
        Engine::GameObject& go = scene->CreateGameObject("Zombie");
        go.SetLayer(Engine::Layers::NameToLayer("Enemy"));
        go.GetTransform().SetPosition(position);
        go.AddComponent<Engine::CapsuleCollider>();
        auto& zombie = go.AddComponent<Runtime::Enemy::Simple::SimpleEnemy>();
        zombie.MoveSpeed = 1.0f;
        zombie.ResetForSpawn();
        // Set after the reset, so nothing the reset does can overwrite the lane.
        zombie.SetLaneIndex(lane);
        return zombie;
    }

    void Frames(int count) { host.RunFrames(count, Dt); }
    // Adding a half rounds to the nearest frame, so a quotient just under 30 still gives 30 frames
    // for 0.5 seconds. Very short times can give none: 0.005 seconds is 0.3 of a frame and runs 0.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Dt + 0.5f)); }
    // Runs the action inside the next frame.
    void InFrame(std::function<void()> action) {
        auto& runner = scene->CreateGameObject("Action").AddComponent<FrameAction>();
        runner.Action = std::move(action);
        // The frame runs before InFrame returns, so the action may capture the caller's locals by
        // reference. The spent runner object stays in the scene.
        Frames(1);
    }

    // Declared first and so destroyed last, because the template resolver inside the resources
    // refers to it.
    TestSupport::PhysicsHost host;
    // The registry and file system stand before the resources built on them, so they outlive them.
    Engine::AssetTypeRegistry registry;
    Engine::LocalFileSystem fileSystem;
    std::unique_ptr<Engine::ContentResources> resources;
    std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig> balance;
    // Scene and container are borrowed pointers, null until SetUp and not to be used once TearDown
    // has left the garden.
    Engine::Scene* scene = nullptr;
    Engine::DI::Container* container = nullptr;
    std::shared_ptr<Infrastructure::Services::GameSignals::GameSignalBus> signals =
        std::make_shared<Infrastructure::Services::GameSignals::GameSignalBus>();
    std::shared_ptr<Infrastructure::Services::Save::SaveRequestService> saves =
        std::make_shared<Infrastructure::Services::Save::SaveRequestService>();
    std::shared_ptr<Runtime::UI::PlantInspection::PlantInspectionView> inspection =
        std::make_shared<Runtime::UI::PlantInspection::PlantInspectionView>();
    std::shared_ptr<Runtime::Enemy::Core::PlantFieldService> field =
        std::make_shared<Runtime::Enemy::Core::PlantFieldService>();
    std::shared_ptr<Runtime::Interactable::Target::PlantPlace::PlantPlacementPolicy> policy =
        std::make_shared<Runtime::Interactable::Target::PlantPlace::PlantPlacementPolicy>();
    std::shared_ptr<Runtime::Interactable::Items::WorldItemsService> worldItems =
        std::make_shared<Runtime::Interactable::Items::WorldItemsService>();
    // Null until Player is called; the inventory belongs to the player's object.
    Runtime::Inventory::Inventory* inventoryOf = nullptr;
};
