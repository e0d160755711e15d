/*
 * Builds a small live scene in which a real SimpleEnemy can walk, eat and reach a door. EnemyWorld
 * loads the scene, creates points, plants and zombies in it, and hands each zombie the shared
 * field and door. Tests then advance time through the host in fixed frames and read the counters
 * and public fields of the door, plants and field. SetUp must run before any object is created,
 * since the helpers use the active scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Engine/Host.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Time/Time.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Enemy/Core/IPlantFieldService.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Factory/ISceneObjectFactory.h"

// A door that counts the zombies that reached it.
class CountingDoor final : public Runtime::Enemy::Core::IDoor {
public:
    int Entered = 0;
    // Setting this directly changes what IsOpen answers but does not raise StateChanged.
    bool Open = false;
    Engine::Event<>& StateChanged() override { return changed_; }
    bool IsOpen() const override { return Open; }
    bool IsBroken() const override { return false; }
    float CurrentHealth() const override { return 10; }
    float MaxHealth() const override { return 10; }
    // Each call is counted, so a zombie that reports its arrival twice shows up as 2.
    void EnemyEntered() override { ++Entered; }
    // Damage is dropped and the health stays at 10, so the door cannot break during a test.
    void ApplyDamage(float) override {}

private:
    Engine::Event<> changed_;
};

// A plant standing in a cell of the field.
class TestPlant final : public Engine::Behaviour, public Runtime::Enemy::Core::IPlantTarget {
public:
    int Lane = 0;
    int Column = 0;
    // May fall below zero; a plant is dead from 0 downwards.
    float Health = 3;
    int Bites = 0;
    bool IsAlive() const override { return Health > 0; }
    void ApplyDamage(float damage) override {
        // Counted for every call, whatever the damage and even when the plant is already dead.
        ++Bites;
        Health -= damage;
    }
    int LaneIndex() const override { return Lane; }
    int ColumnIndex() const override { return Column; }
    Engine::Transform* TargetTransform() const override { return &GetTransform(); }
    Engine::GameObject* TargetSceneObject() const override { return &GetGameObject(); }
};

// The first living plant ahead in a lane, by column, as the field index answers it.
class TestField final : public Runtime::Enemy::Core::IPlantFieldService {
public:
    std::vector<TestPlant*> Plants;
    int Queries = 0;
    bool TryGetFirstPlantAhead(int lane, int column, Runtime::Enemy::Core::IPlantTarget*& plant) override {
        ++Queries;
        plant = nullptr;
        TestPlant* best = nullptr;
        for (TestPlant* p : Plants) {
            // Columns count down towards the door, so a larger column than the zombie's lies
            // behind it. From column 1, a plant in column 2 is skipped while those in 1 and 0
            // remain.
            if (!p || p->IsDestroyed() || !p->IsAlive() || p->Lane != lane || p->Column > column) continue;
            // The largest remaining column is the nearest one ahead. With two plants in the same
            // column the one added first wins.
            if (!best || p->Column > best->Column) best = p;
        }
        plant = best;
        return best != nullptr;
    }
    void RegisterPlace(Runtime::Enemy::Core::IPlantFieldSlot*) override {}
    void UnregisterPlace(Runtime::Enemy::Core::IPlantFieldSlot*) override {}
    void NotifyPlaceChanged(Runtime::Enemy::Core::IPlantFieldSlot*) override {}
};

// Spawns copies of templates into the live scene, as the injecting factory does without services.
class TestFactory final : public Runtime::Factory::ISceneObjectFactory {
public:
    Engine::Scene* Scene = nullptr;
    int Spawned = 0;
    using ISceneObjectFactory::Spawn;
    Engine::GameObject* Spawn(const Engine::Template* shotTemplate, const glm::vec3& position, const glm::quat& rotation,
                              Engine::Transform* parent) override {
        // Without a template or a scene nothing is spawned and the count stays unchanged.
        if (!shotTemplate || !Scene) return nullptr;
        ++Spawned;
        return &shotTemplate->Instantiate(*Scene, parent, position, rotation);
    }
};

// A live scene with the zombie's world: a door, a field, a factory and point objects.
class EnemyWorld : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    void SetUp() override {
        // Layers and time scale are global, so values left by an earlier test would otherwise leak
        // into this one.
        Engine::Layers::ResetToDefaults();
        Engine::Time::SetTimeScale(1.0f);
        host.Scenes().Register("Enemies", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Enemies");
        // The active scene can be taken only after loading; the helpers and the factory both
        // depend on this pointer.
        scene = host.Scenes().ActiveScene();
        factory.Scene = scene;
    }
    // The scene goes before the fixture's services, as the scene ends before its container.
    void TearDown() override {
        // A test may end with time stopped, and the scale outlives the fixture.
        Engine::Time::SetTimeScale(1.0f);
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
    }

    Engine::Transform* Point(const std::string& name, const glm::vec3& position) {
        Engine::GameObject& go = scene->CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        return &go.GetTransform();
    }

    // Lane and column are plain tags, not derived from the position, so the caller has to keep
    // them in agreement. The plant is also entered in the field, otherwise no zombie could find
    // it.
    TestPlant& Plant(int lane, int column, const glm::vec3& position, float health = 3) {
        Engine::GameObject& go = scene->CreateGameObject("Plant");
        go.GetTransform().SetPosition(position);
        auto& plant = go.AddComponent<TestPlant>();
        plant.Lane = lane;
        plant.Column = column;
        plant.Health = health;
        field.Plants.push_back(&plant);
        return plant;
    }

    // A zombie standing at the position with the given path (columns tag each point).
    Runtime::Enemy::Simple::SimpleEnemy& Zombie(const glm::vec3& position, const std::vector<Engine::Transform*>& path,
                                                const std::vector<int>& columns, int lane = 0) {
        Engine::GameObject& go = scene->CreateGameObject("Zombie");
        go.GetTransform().SetPosition(position);
        go.AddComponent<Engine::CapsuleCollider>();
        auto& zombie = go.AddComponent<Runtime::Enemy::Simple::SimpleEnemy>();
        zombie.MoveSpeed = 1.0f;
        // The reset comes before the path, services and lane are set, so those are given to a
        // freshly spawned zombie.
        zombie.ResetForSpawn();
        zombie.SetPathWithColumns(path, &columns);
        zombie.Construct(&field, &door);
        zombie.SetLaneIndex(lane);
        return zombie;
    }

    void Frames(int count) { host.RunFrames(count, Dt); }
    // Rounds to whole frames: 0.5 s becomes 30 frames and 3.1 s becomes 186.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Dt + 0.5f)); }

    // Declared before the door, field and factory, so it is destroyed after them; TearDown
    // therefore has to end the zombies' scene while those three still exist.
    TestSupport::PhysicsHost host;
    Engine::Scene* scene = nullptr;
    CountingDoor door;
    TestField field;
    TestFactory factory;
};
