/*
 * Checks what the player's look or tap can reach and what it then does. The first fixture builds a
 * camera, a player and an inventory, and tests call the Interactor directly on boxes that carry
 * small counting components. The second adds a PlayerInteract driver on top, so fake key presses
 * and taps travel through it to the same Interactor once a frame is stepped. Counters on the
 * components tell a call that was refused from one that never arrived. Selected items matter
 * throughout, because a target that takes the held item follows other rules than one that is
 * merely activated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Interactable/Base/IHoverable.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Interactable/Base/InteractableProxy.h"
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Support/GameplayWorld.h"

namespace {

using Runtime::Player::Interactor;
using Target = Runtime::Player::Interactor::WorldInteractionTarget;
namespace Base = Runtime::Interactable::Base;
namespace Inputs = Infrastructure::Services::Inputs;

// Counts calls before answering, so a refused interaction can still be told from one that never
// reached the object.
struct Activatable : Engine::Behaviour, Base::IInteractable {
    bool accept = true;
    int calls = 0;
    bool TryInteract(Interactor&) override {
        ++calls;
        return accept;
    }
};

// canUse decides whether the target counts for the held item at all; accept decides the outcome of
// an attempt. An attempt that fails through accept still raises uses.
struct UseTarget : Engine::Behaviour, Base::IItemUseTarget {
    bool canUse = true;
    bool accept = true;
    int uses = 0;
    bool CanUseItem(Interactor&, const Runtime::Inventory::InventorySlot&) override { return canUse; }
    bool TryUseItem(Interactor&, const Runtime::Inventory::InventorySlot&) override {
        ++uses;
        return accept;
    }
};

// Separate counters let the tests check that each enter is matched by an exit.
struct Hoverable : Engine::Behaviour, Base::IHoverable {
    int enters = 0, stays = 0, exits = 0;
    void OnHoverEnter(Interactor&) override { ++enters; }
    void OnHoverStay(Interactor&) override { ++stays; }
    void OnHoverExit(Interactor&) override { ++exits; }
};

// A base listed before GameplayWorld, so these are built before the world and destroyed after it.
// Pointers to them held by components therefore stay valid while the world is torn down. Within
// the struct, locks must follow input and taps, which it is built from.
struct Fakes {
    TestSupport::FakeInput input;
    TestSupport::FakeWorldTaps taps;
    Inputs::PlayerControlLockService locks{input, &taps};
    // Tests hand the inventory a raw pointer to this item, and this shared_ptr keeps it alive.
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seed = [] {
        auto item = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
        item->Id = "seed";
        item->Stackable = true;
        item->MaxStack = 10;
        return item;
    }();
};

// The player at the origin looking along +z through a 1280 x 720 camera.
class InteractorTest : public ::testing::Test, protected Fakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override {
        // Fixes the screen so that Centre, at (640, 360), is the middle of the view and its ray
        // runs along +z.
        Engine::Screen::SetSize(1280, 720);
        Engine::GameObject& view = Object("Camera", {0, 0, 0});
        camera = &view.AddComponent<Engine::Camera>();
        // The player stands 1.6 m below the camera, which puts the eye at the origin. The collider
        // then spans y = -1.6 to 0.2 and encloses the camera, so look rays start inside it.
        Engine::GameObject& player = Object("Player", {0, -1.6f, 0});
        player.AddComponent<Engine::BoxCollider>(glm::vec3(0.6f, 1.8f, 0.6f), glm::vec3(0, 0.9f, 0));
        inventory = &player.AddComponent<Runtime::Inventory::Inventory>();
        inventory->ConfigureSlots(35, 8);
        interactor = &player.AddComponent<Interactor>();
        interactor->inventory = inventory;
        interactor->Construct(camera);
        // The camera has to keep its place at the origin here. Taking over the player's offset of
        // -1.6 would drop its ray below the 1 m boxes centred at y = 0.
        view.GetTransform().SetParent(&player.GetTransform(), true);
    }

    // A box of the given size at that distance straight ahead, carrying T.
    template <class T> T& Ahead(float distance, glm::vec3 size = glm::vec3(1.0f), float x = 0.0f) {
        // The distance is measured to the near face, so half the depth is added: 4 m with a 1 m
        // box puts the centre at z = 4.5 and the face at 4.0.
        Engine::BoxCollider& box = Box("Target", {x, 0, distance + size.z * 0.5f}, size);
        return box.GetGameObject().AddComponent<T>();
    }
    glm::vec2 Centre() const { return {640, 360}; }
    // The tests count on the item landing in the selected slot, since none is chosen explicitly. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void HoldSeed() { ASSERT_TRUE(inventory->TryAdd(seed.get(), 1)); }

    // Components owned by their objects in the world, valid once SetUp has run.
    Engine::Camera* camera = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Interactor* interactor = nullptr;
};

TEST_F(InteractorTest, ReachDiffersForActivationItemUseAndFinding) {
    // 4 m lies between the two limits: inside the 5 m for finding a target, outside the 3 m for
    // activating it.
    auto& far = Ahead<Activatable>(4.0f);
    Target target;
    EXPECT_TRUE(interactor->TryGetWorldInteractionTargetAtScreenPosition(Centre(), target)) << "found within 5 m";
    EXPECT_EQ(target.Interactable(), &far);
    EXPECT_FALSE(interactor->TryGetFocusedTarget(target)) << "not focused beyond 3 m";
    EXPECT_FALSE(interactor->TryInteract());
    EXPECT_FALSE(interactor->TryActivateFocusedTarget());
    EXPECT_EQ(far.calls, 0);

    Engine::Destroy(far.GetGameObject());
    // A frame is run after Destroy so that the old box is gone before the next one takes its
    // place.
    Frames(1);
    auto& bed = Ahead<UseTarget>(4.0f);
    HoldSeed();
    // The same 4 m that was too far for activation is within reach for using an item.
    EXPECT_TRUE(interactor->TryGetFocusedTarget(target)) << "an item-use target that accepts the seed";
    EXPECT_TRUE(interactor->TryUseSelectedItem());
    EXPECT_EQ(bed.uses, 1);
}

TEST_F(InteractorTest, APlantWhosePickupIsRefusedIsNoFocusOfItsOwn) {
    struct Case {
        const char* name;
        bool pickupAllowed, useTarget, holding;
        bool focused;
    };
    // A plant is focused if it may be picked up, or if it has a use target and an item is held.
    // The last case has the use target but no item, so nothing is offered.
    for (const Case& c : {Case{"a plant lying free", true, false, false, true},
                          Case{"a planted plant", false, false, false, false},
                          Case{"a planted plant that takes the held item", false, true, true, true},
                          Case{"a planted plant with a use target, hands empty", false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        auto& plant = Ahead<Runtime::Interactable::Items::Plants::PlantPickup>(2.0f);
        plant.SetPickupAllowed(c.pickupAllowed);
        if (c.useTarget) plant.GetGameObject().AddComponent<UseTarget>();
        if (c.holding) HoldSeed();
        Target target;
        EXPECT_EQ(interactor->TryGetFocusedTarget(target), c.focused);
        // The target is filled in even when the call returns false, so callers must go by the
        // return value and not by the target's contents.
        EXPECT_EQ(target.Interactable(), &plant) << "still found, only not offered";

        // Hands must be empty again, because the next case may depend on holding nothing.
        inventory->Clear();
        Engine::Destroy(plant.GetGameObject());
        Frames(1);
    }
}

TEST_F(InteractorTest, ATriggerHidesWhatLiesBehindOnlyWhenItMeansSomething) {
    struct Case {
        const char* name;
        bool interactable, useTarget, accepts, holding;
        bool hides;
    };
    // A trigger hides what is behind it if it has an interactable, or if it has a use target that
    // accepts an item actually held. Dropping any one of those three conditions lets the ray
    // through.
    for (const Case& c : {Case{"bare trigger", false, false, false, true, false},
                          Case{"trigger with an interactable", true, false, false, false, true},
                          Case{"trigger accepting the held item", false, true, true, true, true},
                          Case{"trigger refusing the held item", false, true, false, true, false},
                          Case{"trigger with a use target, hands empty", false, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        auto& behind = Ahead<Activatable>(2.0f);
        // Reaches from z = 0.75 to 1.25, entirely in front of the other box's near face at 2.0.
        Engine::BoxCollider& volume = Box("Volume", {0, 0, 1.0f}, {2, 2, 0.5f});
        volume.SetIsTrigger(true);
        Activatable* front = c.interactable ? &volume.GetGameObject().AddComponent<Activatable>() : nullptr;
        if (c.useTarget) volume.GetGameObject().AddComponent<UseTarget>().canUse = c.accepts;
        if (c.holding) HoldSeed();

        interactor->TryInteract(Engine::Ray({0, 0, 0}, {0, 0, 1}));
        // In the case of the accepted item neither object is activated: the trigger stops the ray
        // although it has nothing to interact with.
        EXPECT_EQ(behind.calls, c.hides ? 0 : 1);
        if (front) {
            EXPECT_EQ(front->calls, 1);
        }

        inventory->Clear();
        Engine::Destroy(behind.GetGameObject());
        Engine::Destroy(volume.GetGameObject());
        Frames(1);
    }
}

TEST_F(InteractorTest, OfTwoHitsAtTheSameDistanceTheEarlierOneStays) {
    auto& a = Ahead<Activatable>(2.0f);
    auto& b = Ahead<Activatable>(2.0f);
    std::array<Engine::RaycastHit, 4> hits{};
    // A plain raycast over the 3 m activation reach shows in which order the two boxes are
    // reported, so the test need not assume that a comes first. The count of two also shows that
    // the player's own collider, which encloses the origin, is not among the hits.
    const int count = Engine::Physics::RaycastNonAlloc(Engine::Ray({0, 0, 0}, {0, 0, 1}), hits, 3.0f);
    ASSERT_EQ(count, 2);
    // The tie must be exact, otherwise the nearer box would win and the order would not be tested.
    ASSERT_EQ(hits[0].Distance, hits[1].Distance);
    Activatable* first = hits[0].Collider->GetGameObject().GetComponent<Activatable>();
    EXPECT_TRUE(interactor->TryInteract());
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(a.calls + b.calls, 1);
}

TEST_F(InteractorTest, RolesResolveThroughProxiesAndParentsAndARefusalSoundsAnError) {
    RecordSounds({"ui_error"});
    auto& door = Ahead<Activatable>(1.0f);
    door.accept = false;
    // A collider on another object stands for the door through a proxy.
    Engine::BoxCollider& handle = Box("Handle", {3, 0, 1.5f});
    // The ray at x = 3 passes well clear of the door's own box, so the call counted on the door
    // can only come through the proxy.
    handle.GetGameObject().AddComponent<Base::InteractableProxy>().target = &door;
    EXPECT_FALSE(interactor->TryInteract(Engine::Ray({3, 0, 0}, {0, 0, 1})));
    EXPECT_EQ(door.calls, 1);
    EXPECT_EQ(Played("ui_error"), 1);

    // A child collider reaches the interactable on its parent.
    auto& chest = Ahead<Activatable>(1.0f, glm::vec3(1.0f), -3.0f);
    Engine::GameObject& lid = chest.GetGameObject().CreateChild("Lid");
    // The chest is centred at z = 1.5, so the lid sits at 0.9 with its front at 0.85. That is
    // ahead of the chest's face at 1.0, and the ray meets the child first.
    lid.GetTransform().SetLocalPosition({0, 0, -0.6f});
    lid.AddComponent<Engine::BoxCollider>(glm::vec3(0.5f, 0.5f, 0.1f));
    EXPECT_TRUE(interactor->TryInteract(Engine::Ray({-3, 0, 0}, {0, 0, 1})));
    EXPECT_EQ(chest.calls, 1);
}

// A mower marker behind a planted defender: only the mower item's ray passes the plant.
TEST_F(InteractorTest, OnlyWithTheMowerSelectedDoesTheRayPassPlants) {
    auto mower = std::make_shared<Config::Inventory::Item::GrassCutterInventoryItemConfig>();
    mower->Id = "grass_cutter";
    // Covers z = 1.1 to 1.9, squarely between the camera and the marker's face at 2.5.
    Engine::BoxCollider& plantBox = Box("Plant", {0, 0, 1.5f}, glm::vec3(0.8f));
    plantBox.GetGameObject().AddComponent<Runtime::Plants::Core::BasePlant>();
    auto& marker = Ahead<UseTarget>(2.5f);
    struct Case {
        const char* held;
        const Config::Inventory::Item::InventoryItemConfig* item;
        bool reachesMarker;
    };
    const Case cases[] = {
        {"the mower", mower.get(), true},
        {"a seed", seed.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        inventory->Clear();
        ASSERT_TRUE(inventory->TryAdd(c.item, 1));
        // One marker serves both cases, so its counter starts again for each.
        marker.uses = 0;
        EXPECT_EQ(interactor->TryUseSelectedItem(), c.reachesMarker);
        EXPECT_EQ(marker.uses, c.reachesMarker ? 1 : 0);
    }
}

TEST_F(InteractorTest, HoverEntersStaysAndExitsInPairs) {
    // 4.5 m is beyond the activation reach, so hovering works at distances where TryInteract would
    // refuse.
    auto& card = Ahead<Hoverable>(4.5f);
    interactor->UpdateHover();
    // The second update finds the same target, which counts as a stay and not as another enter.
    interactor->UpdateHover();
    EXPECT_EQ(card.enters, 1);
    EXPECT_EQ(card.stays, 1);
    interactor->ClearHover();
    EXPECT_EQ(card.exits, 1);
    interactor->UpdateHover();
    interactor->SetEnabled(false);
    EXPECT_EQ(card.enters, 2);
    EXPECT_EQ(card.exits, 2) << "disabling the interactor ends the hover";
}

TEST_F(InteractorTest, ATapReleasedOffASmallTargetCompletesWithinTheSlop) {
    struct Case {
        float shareOfShortSide;
        bool completes;
    };
    // On a 720 pixel short side, 0.0449 is about 32.3 pixels and still completes, while 0.05 is 36
    // pixels and does not; the limit lies between them.
    for (const Case& c : {Case{0.0449f, true}, Case{0.05f, false}}) {
        SCOPED_TRACE(c.shareOfShortSide);
        auto& button = Ahead<Activatable>(2.0f, glm::vec3(0.1f, 0.1f, 0.1f));
        Target target;
        ASSERT_TRUE(interactor->TryGetWorldInteractionTargetAtScreenPosition(Centre(), target));
        const glm::vec2 release = Centre() + glm::vec2(c.shareOfShortSide * 720.0f, 0.0f);
        Target missed;
        // Without this check a release that still hit the button would complete anyway and prove
        // nothing about the slop.
        ASSERT_FALSE(interactor->TryGetWorldInteractionTargetAtScreenPosition(release, missed))
            << "the release's own ray misses the target";
        EXPECT_EQ(interactor->TryCompleteWorldTap(release, target), c.completes);
        EXPECT_EQ(button.calls, c.completes ? 1 : 0);
        Engine::Destroy(button.GetGameObject());
        Frames(1);
    }
}

TEST_F(InteractorTest, ATapTriesTheItemFirstAndFailsOnceTheTargetIsGone) {
    Engine::BoxCollider& box = Box("Pot", {0, 0, 2.5f});
    auto& pot = box.GetGameObject().AddComponent<UseTarget>();
    // Both roles sit on one object, so the order in which the tap tries them decides which counter
    // moves.
    auto& open = box.GetGameObject().AddComponent<Activatable>();
    HoldSeed();
    Target target;
    ASSERT_TRUE(interactor->TryGetWorldInteractionTargetAtScreenPosition(Centre(), target));
    EXPECT_TRUE(interactor->TryCompleteWorldTap(Centre(), target));
    EXPECT_EQ(pot.uses, 1);
    EXPECT_EQ(open.calls, 0);
    // canUse stays true, so the item is still tried; only its refusal lets the tap go on to
    // activation.
    pot.accept = false;
    EXPECT_TRUE(interactor->TryCompleteWorldTap(Centre(), target));
    EXPECT_EQ(open.calls, 1) << "activated once the item is refused";

    Engine::Destroy(box.GetGameObject());
    Frames(1);
    // The target was taken while the box existed and is kept past its destruction, as happens when
    // something vanishes between press and release.
    EXPECT_FALSE(interactor->TryCompleteWorldTap(Centre(), target));
    EXPECT_EQ(target.HitCollider(), nullptr) << "a destroyed target reads as missing";
}

// PlayerInteract's touch handling over the interactor above.
class PlayerInteractTest : public InteractorTest {
protected:
    void SetUp() override {
        // Runs first because the driver is attached to the interactor's object and given the
        // inventory made there.
        InteractorTest::SetUp();
        driver = &interactor->GetGameObject().AddComponent<Runtime::Player::PlayerInteract>();
        driver->inventory = inventory;
        driver->interactor = interactor;
        // The driver gets the same fakes the tests write to, so setting a field and stepping a
        // frame acts as player input.
        driver->Construct(&input, &locks, &taps);
    }
    // Frames of unscaled time.
    void Hold(float seconds) { Frames(static_cast<int>(seconds / Dt) + 1); }

    Runtime::Player::PlayerInteract* driver = nullptr;
};

TEST_F(PlayerInteractTest, AQuickTapActivatesALongPressOnlyInspects) {
    Engine::BoxCollider& box = Box("Pot", {0, 0, 2.5f});
    auto& open = box.GetGameObject().AddComponent<Activatable>();
    auto& card = box.GetGameObject().AddComponent<Hoverable>();
    Frames(2);
    // The box lies in the line of sight, so the frames above may already have hovered it; this
    // ends that hover before the taps.
    interactor->ClearHover();

    taps.Press(Centre());
    // Press and release are fed in separate frames, so the driver handles the press before it sees
    // the release.
    Frames(1);
    taps.Release(Centre());
    Frames(1);
    EXPECT_EQ(open.calls, 1) << "a quick tap";

    // Taken as a baseline, since the look may have entered the card already; only the increase
    // belongs to the long press.
    const int entersBefore = card.enters;
    taps.Press(Centre());
    // Hold cuts the frame count to a whole number and adds one, so the press lasts at least the
    // given time.
    Hold(0.5f);
    EXPECT_TRUE(driver->IsShowingHeldWorldTarget());
    EXPECT_GE(card.stays, 1);
    EXPECT_GT(card.enters, entersBefore);
    taps.Release(Centre());
    Frames(1);
    EXPECT_EQ(open.calls, 1) << "a long press activates nothing";
    EXPECT_FALSE(driver->HasPressedWorldTarget());
    EXPECT_FALSE(driver->IsShowingHeldWorldTarget());
}

TEST_F(PlayerInteractTest, ALockTakenDuringAPressCancelsItAndClosesTheInspection) {
    Engine::BoxCollider& box = Box("Pot", {0, 0, 2.5f});
    auto& open = box.GetGameObject().AddComponent<Activatable>();
    auto& card = box.GetGameObject().AddComponent<Hoverable>();
    taps.Press(Centre());
    Hold(0.5f);
    ASSERT_TRUE(driver->IsShowingHeldWorldTarget());
    const int exitsBefore = card.exits;

    // The lock stays in force until the lease is disposed, and the driver reacts to it in the next
    // frame.
    auto lease = locks.Lock(Inputs::PlayerControlLockFlags::Gameplay);
    Frames(1);
    EXPECT_FALSE(driver->HasPressedWorldTarget());
    EXPECT_FALSE(driver->IsShowingHeldWorldTarget());
    EXPECT_GT(card.exits, exitsBefore);
    EXPECT_GE(taps.resets, 1);
    // Unlocked before the release, so the missing activation shows that the press itself was
    // cancelled and not merely blocked by the lock.
    lease->Dispose();
    taps.Release(Centre());
    Frames(1);
    EXPECT_EQ(open.calls, 0);
}

TEST_F(PlayerInteractTest, HotbarKeysSelectAndADriverWithoutItsInputSaysSoOnceAndIdles) {
    input.slot = 3;
    Frames(1);
    EXPECT_EQ(inventory->SelectedSlotIndex(), 3);

    // Keeps error lines only, so messages of other levels cannot disturb the exact comparison
    // below.
    struct Errors : Engine::ILogSink {
        std::vector<std::string> lines;
        void Write(Engine::LogLevel level, std::string_view message) override {
            if (level == Engine::LogLevel::Error) lines.emplace_back(message);
        }
    };
    auto errors = std::make_shared<Errors>();
    Engine::Log::AddSink(errors);
    // Input and taps are both null, yet the expected message has no entry for taps: it reports the
    // other four dependencies.
    driver->Construct(nullptr, &locks, nullptr);
    input.slot = 5;
    // Several frames without input must still yield a single message, so the list is compared as a
    // whole.
    Frames(3);
    // Removed before the checks, so the sink no longer receives anything logged later.
    Engine::Log::RemoveSink(errors);
    EXPECT_EQ(inventory->SelectedSlotIndex(), 3) << "idles without its input";
    EXPECT_EQ(errors->lines, std::vector<std::string>{"PlayerInteract is missing dependencies. Input: False, "
                                                      "ControlLocks: True, Inventory: True, Interactor: True"});
}

} // namespace

namespace {

TEST_F(PlayerInteractTest, TheInteractAndUsePressesActAlongTheLookAndTheLookHovers) {
    auto& door = Ahead<Activatable>(2.0f);
    auto& card = door.GetGameObject().AddComponent<Hoverable>();
    // Set once and followed by a single frame, so exactly one activation is expected along the
    // look.
    input.interact = true;
    Frames(1);
    EXPECT_EQ(door.calls, 1);
    EXPECT_EQ(card.enters, 1) << "the look hover refreshes";
    Engine::Destroy(door.GetGameObject());
    Frames(4);  // the hover forgets what was destroyed

    // Stands where the door was, which is why the door has to be gone before the item is used.
    auto& bed = Ahead<UseTarget>(2.0f);
    HoldSeed();
    input.use = true;
    Frames(1);
    EXPECT_EQ(bed.uses, 1);
}

} // namespace
