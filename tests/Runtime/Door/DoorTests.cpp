/*
 * Exercises the house door, which has health and can end the run, and the simple door, which only
 * opens, closes and announces it. Doors are built inactive, given their services and then woken;
 * after that the tests drive them by calls and by stepping frames at 60 a second. Results are read
 * from the leaf's rotation, the recorded sounds, a game-over service that counts its triggers and
 * the events a door sends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/GameSignals/SimpleDoorOpenStateChangedSignal.h"
#include "Runtime/Player/Interactor.h"
#include "Support/GameplayWorld.h"

namespace {

using Infrastructure::Services::PlayerSaves::DoorSaveData;
using Infrastructure::Services::PlayerSaves::SimpleDoorSaveData;
using Runtime::Doors::Door;
using Runtime::Doors::SimpleDoor;

// Once triggered, IsGameOver stays true for the rest of the test. A door that works again after
// RestoreAfterSecondChance must therefore go by its own state and not by this answer.
struct CountingGameOver : Runtime::GameOver::IGameOverService {
    int triggers = 0;
    bool IsGameOver() const override { return triggers > 0; }
    int DefeatDayIndex() const override { return 0; }
    void TriggerGameOver() override { ++triggers; }
    Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
    bool CanGiveSecondChance() const override { return false; }
    bool TryGiveSecondChance() override { return false; }
    void RestartRun() override {}
};

// Listed as a base before GameplayWorld, the fakes are constructed before the world and destroyed
// after it, so doors in the world never outlive the services they refer to.
struct DoorFakes {
    CountingGameOver gameOver;
    Infrastructure::Services::GameSignals::GameSignalBus bus;
};

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The absolute value is needed because q and -q are the same rotation, and the cap at 1
    // because rounding above it would make acos return NaN. For a 90 degree turn the dot product
    // is about 0.707, whose arc cosine of 45 degrees is doubled to 90.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

class DoorTest : public ::testing::Test, protected DoorFakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override {
        RecordSounds({"door_open", "door_close", "door_break"});
        door = &MakeDoor<Door>("House Door");
        door->Construct(gameOver);
    }
    // A hinge with its leaf under "Visual"; the component wakes after injection.
    template <class T> T& MakeDoor(const char* name) {
        Engine::GameObject& hinge = Object(name);
        hinge.SetActive(false);
        // Each call points leaf at the newest door, so LeafAngle measures the one built last.
        leaf = &hinge.CreateChild("Visual").GetTransform();
        T& component = hinge.AddComponent<T>();
        return component;
    }
    void Wake() { door->GetGameObject().SetActive(true); }
    // The angle is measured from the identity rotation and has no sign, so it tells how far the
    // leaf turned but not which way.
    float LeafAngle() const { return AngleBetween(leaf->LocalRotation(), glm::quat(1, 0, 0, 0)); }
    Runtime::Player::Interactor& AnyInteractor() { return Object("Player").AddComponent<Runtime::Player::Interactor>(); }

    Door* door = nullptr;
    Engine::Transform* leaf = nullptr;
};

TEST_F(DoorTest, ItTurnsItsLeafAndAMidTurnToggleReversesOverTheFullDuration) {
    Wake();
    door->SetOpen(true);
    Frames(6);  // 0.1 s of a 0.2 s turn
    const float halfway = LeafAngle();
    EXPECT_NEAR(halfway, 45.0f, 6.0f);
    door->SetOpen(false);
    // With the 6 frames before, a return at the old speed would be over by now. Over the full 0.2
    // s it needs 12 frames, so after 11 the leaf is still off its closed position, and 2 more
    // finish it.
    Frames(11);
    EXPECT_GT(LeafAngle(), 0.5f) << "the way back takes the full duration";
    Frames(2);
    EXPECT_NEAR(LeafAngle(), 0.0f, 1e-3f);
    EXPECT_EQ(Played("door_open"), 1);
    EXPECT_EQ(Played("door_close"), 1);
}

TEST_F(DoorTest, RestoresClampHealthAndOpenABrokenDoor) {
    struct Case {
        const char* name;
        DoorSaveData record;
        bool open, broken;
        float health;
    };
    // The record's first flag says whether it holds a saved state. In the last case it is false,
    // so open, broken and health 3 are all ignored and the door keeps its defaults: closed, whole,
    // health 10.
    for (const Case& c : {Case{"too healthy", {true, false, false, 15.0f}, false, false, 10.0f},
                          Case{"below zero", {true, false, false, -1.0f}, false, false, 0.0f},
                          Case{"broken but closed", {true, false, true, 0.0f}, true, true, 0.0f},
                          Case{"not a saved state", {false, true, true, 3.0f}, false, false, 10.0f}}) {
        SCOPED_TRACE(c.name);
        // A new door for each case keeps the state of one restore from reaching the next.
        door = &MakeDoor<Door>("Door");
        door->Construct(gameOver);
        Wake();
        // Only the broken flag breaks a door here: a health of -1 is raised to 0, yet that door
        // stays whole and closed. A broken record forces the door open even though it says closed.
        door->RestoreSave(&c.record);
        EXPECT_EQ(door->IsOpen(), c.open);
        EXPECT_EQ(door->IsBroken(), c.broken);
        EXPECT_FLOAT_EQ(door->CurrentHealth(), c.health);
        EXPECT_NEAR(LeafAngle(), c.open ? 90.0f : 0.0f, 1e-3f) << "snapped, not turned";
    }
    door->RestoreSave(nullptr);
    EXPECT_EQ(gameOver.triggers, 0) << "restores never end the run";
}

TEST_F(DoorTest, ThreeHitsBreakItAndEndTheRunOneHitRegeneratesAfterThreeSeconds) {
    Wake();
    door->ApplyDamage(4);
    door->ApplyDamage(4);
    // Health goes 10, 6, 2 and then stops at 0 instead of -2. The break opens the door, plays its
    // sound and ends the run once.
    door->ApplyDamage(4);
    EXPECT_FLOAT_EQ(door->CurrentHealth(), 0.0f);
    EXPECT_TRUE(door->IsBroken());
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(Played("door_break"), 1);
    EXPECT_EQ(gameOver.triggers, 1);

    door = &MakeDoor<Door>("Second Door");
    door->Construct(gameOver);
    Wake();
    door->ApplyDamage(4);
    Frames(150);  // 2.5 s
    EXPECT_FLOAT_EQ(door->CurrentHealth(), 6.0f) << "waits its delay";
    // 210 frames are 3.5 s after the hit. The delay takes 3 s of that, so half a second of healing
    // turns 6 into 6.5.
    Frames(60);
    EXPECT_NEAR(door->CurrentHealth(), 6.5f, 0.05f) << "one per second from 3 s after the hit";
    // Five more seconds would add 5, but health stops at its maximum of 10.
    Frames(300);
    EXPECT_FLOAT_EQ(door->CurrentHealth(), 10.0f);
    door->ApplyDamage(0);
    door->ApplyDamage(-2);
    EXPECT_FLOAT_EQ(door->CurrentHealth(), 10.0f);
}

TEST_F(DoorTest, AnyContactEndsTheRunOnceAndTheEndedOrBrokenDoorRefuses) {
    Wake();
    Runtime::Player::Interactor& player = AnyInteractor();
    EXPECT_TRUE(door->TryInteract(player));
    EXPECT_TRUE(door->IsOpen());
    door->EnemyEntered();
    door->EnemyEntered();
    EXPECT_EQ(gameOver.triggers, 1) << "two zombies in one frame end the run once";
    EXPECT_FALSE(door->TryInteract(player)) << "after the run ended";
    EXPECT_TRUE(door->IsOpen());

    // This lifts the refusal, and it also lets the door end the run a second time when the damage
    // below breaks it.
    door->RestoreAfterSecondChance();
    EXPECT_TRUE(door->TryInteract(player));
    door->ApplyDamage(20);
    EXPECT_FALSE(door->TryInteract(player)) << "broken";
    EXPECT_EQ(gameOver.triggers, 2) << "after a second chance it can end the run again";
    door->RestoreAfterSecondChance();
    EXPECT_FALSE(door->IsBroken());
    EXPECT_TRUE(door->IsOpen()) << "it stays as it stood";
    EXPECT_FLOAT_EQ(door->CurrentHealth(), 10.0f);
}

TEST_F(DoorTest, WhatADoorCapturesRestoresTheSameDoor) {
    Wake();
    door->SetOpen(true);
    // No frame passes between the hit and the capture, so no healing can change the 7.5 that is
    // saved.
    door->ApplyDamage(2.5f);
    const DoorSaveData saved = door->CaptureSave();
    EXPECT_EQ(saved, (DoorSaveData{true, true, false, 7.5f}));
    door = &MakeDoor<Door>("Reloaded");
    door->Construct(gameOver);
    Wake();
    door->RestoreSave(&saved);
    EXPECT_EQ(door->CaptureSave(), saved);
}

TEST_F(DoorTest, ASimpleDoorAnnouncesEveryChangeAndEveryRestore) {
    auto& simple = MakeDoor<SimpleDoor>("Greenhouse Door");
    simple.Construct(&bus);
    simple.GetGameObject().SetActive(true);
    std::vector<bool> events;
    const auto changed = simple.OpenStateChanged.Add([&](SimpleDoor&, bool open) { events.push_back(open); });
    int signals = 0;
    const auto subscription = bus.Subscribe<Runtime::GameSignals::SimpleDoorOpenStateChangedSignal>(
        [&](const Runtime::GameSignals::SimpleDoorOpenStateChangedSignal&) { ++signals; });

    EXPECT_TRUE(simple.TryInteract(AnyInteractor()));
    // The door is already open, so this sends nothing. The three events come from the interaction,
    // from restoring an open record and from restoring null, which closes the door.
    simple.SetOpen(true);
    const SimpleDoorSaveData open{std::string("greenhouse_door"), true};
    simple.RestoreSave(&open);
    simple.RestoreSave(nullptr);
    EXPECT_EQ(events, (std::vector<bool>{true, true, false})) << "restores announce even without a change";
    EXPECT_EQ(signals, 3);
    EXPECT_FALSE(simple.IsOpen());
    EXPECT_EQ(simple.CaptureSave("greenhouse_door"), (SimpleDoorSaveData{std::string("greenhouse_door"), false}));

    Runtime::Doors::SimpleDoorsService service({&simple});
    EXPECT_EQ(service.Doors().size(), 1u);
    Engine::Destroy(simple.GetGameObject());
    // The frame lets the destruction take effect before the service is asked for its doors again.
    Frames(1);
    EXPECT_TRUE(service.Doors().empty()) << "a destroyed door reads as missing";
}

} // namespace
