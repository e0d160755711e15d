/*
 * Drives the merchant's truck through whole visits in a small real scene and checks when it comes,
 * what it blocks and what it announces. Load builds the scene and wires calendar, chest, shop,
 * gate and truck together, then subscribes a shared journal to their events. A test moves the
 * calendar or the wave phase, runs frames of 0.1 s, and compares the truck's state and the
 * journal, whose order shows which event came first. Anything the scene reads while loading, such
 * as the start day or the restore source, has to be set before Load.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "Engine/Render/Light.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/GameSignals/MerchantShopAvailableSignal.h"
#include "Infrastructure/Services/Save/ISaveRestoreSource.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "ShopWorld.h"

namespace {

using Runtime::Enemy::Spawning::WaveLoopPhase;
using Runtime::Shop::MerchantVisitController;
using State = Runtime::Shop::MerchantVisitState;
using namespace ShopFixtures;

// A save coordinator that restores when the test says so.
struct Restore final : Infrastructure::Services::Save::ISaveRestoreSource {
    bool pending = true;
    Engine::Event<> restored;
    bool IsRestorePending() const override { return pending; }
    Engine::Event<>& Restored() override { return restored; }
    // The flag falls before the event goes out, so a listener that asks IsRestorePending from its
    // handler already gets false.
    void Finish() {
        pending = false;
        restored.Raise();
    }
};

struct Notices final : Runtime::UI::Common::IGameplayNotificationService {
    std::vector<std::string> shown;
    void Show(const std::string& message, float) override { shown.push_back(message); }
};

// The truck over a real calendar, chest and gate, with a wave phase the test scripts; a
// wave countdown gives way to the gate as the director's does.
class TruckTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.1f;

    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seedItem = MakeItem("seed", 50);
    std::shared_ptr<Config::Shop::MerchantProductConfig> seed = MakeProduct(seedItem, 10, 5);
    std::shared_ptr<Config::Shop::MerchantCatalogConfig> catalog = MakeCatalog({MakeRule(seed, 1.0f, {{20, 1.0f}})});
    // Short stages keep the frame counts small: 1 s in, 0.5 s unloading and 1 s out make a visit
    // of 2.5 s, or about 25 frames.
    std::shared_ptr<Config::Shop::MerchantScheduleConfig> schedule = [] {
        auto s = std::make_shared<Config::Shop::MerchantScheduleConfig>();
        s->ArrivalDuration = 1.0f;
        s->UnloadingDuration = 0.5f;
        s->DepartureDuration = 1.0f;
        return s;
    }();

    Runtime::Environment::GameClock clock{240.0f, false, 1.0f};
    Infrastructure::Services::Save::SaveRequestService saves;
    Infrastructure::Services::GameSignals::GameSignalBus signals;
    Runtime::Enemy::Spawning::WaveAvailabilityGate gate;
    Runtime::Inventory::Inventory player;
    Runtime::Shop::WalletService wallet;
    Runtime::Shop::MerchantTradePolicy policy;
    // These three are chained by address, the roller on the values and the values on the random
    // source, so their order of declaration matters.
    ScriptedRandom random;
    Runtime::Shop::UniformMerchantRandomValueProvider values{random};
    Runtime::Shop::MerchantAssortmentRoller roller{&values};
    Notices notices;
    Engine::Host host;
    Runtime::Environment::GameCalendar* calendar = nullptr;
    Runtime::Shop::MerchantDeliveryChest* chest = nullptr;
    MerchantVisitController* truck = nullptr;
    Engine::GameObject* vehicle = nullptr;
    std::unique_ptr<Runtime::Shop::MerchantShopService> shop;
    // The truck reads this through the callback given to UseWavePhase, so a test may change it
    // with or without raising the event.
    WaveLoopPhase phase = WaveLoopPhase::WaitingForStart;
    Engine::Event<WaveLoopPhase, int> phaseChanged;
    std::vector<std::string> journal;
    std::vector<Engine::Subscription> subscriptions;
    // Read inside Load, like the restore source below; setting either one afterwards has no effect
    // on a scene already built.
    int startDay = 3;
    Infrastructure::Services::Save::ISaveRestoreSource* restore = nullptr;
    int checkpointRequests = 0;

    // Render settings are static and outlive a test, so they are reset on both sides to keep one
    // scene's lighting out of the next.
    void SetUp() override { Engine::RenderSettings::Reset(); }
    void TearDown() override { Engine::RenderSettings::Reset(); }

    // Stores the phase before raising the event, because a listener that asks for the current
    // phase must see the new one.
    void SetPhase(WaveLoopPhase next) {
        phase = next;
        phaseChanged.Raise(next, 0);
    }

    // The gate, save and signal listeners are attached before the scene loads, so what happens
    // during loading is journaled too. The truck's own event has to wait, since the truck does not
    // exist until the scene is built. One frame is run at the end, so tests start from a scene
    // that has already ticked.
    void Load() {
        host.Scenes().Register("T", [this](Engine::Scene& scene) {
            scene.CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
            auto& holder = scene.CreateGameObject("Calendar");
            auto& timeOfDay = holder.AddComponent<Runtime::Environment::TimeOfDayController>();
            timeOfDay.Config = std::make_shared<Runtime::Environment::TimeOfDayConfig>();
            calendar = &holder.AddComponent<Runtime::Environment::GameCalendar>();
            calendar->TimeOfDay = &timeOfDay;
            calendar->InitialDay = startDay;
            calendar->Construct(&saves, &clock);
            auto& chestObject = scene.CreateGameObject("DeliveryChest");
            chestObject.AddComponent<Runtime::Inventory::Inventory>();
            chest = &chestObject.AddComponent<Runtime::Shop::MerchantDeliveryChest>();
            // The shop needs the calendar and the chest, and the truck needs the shop, which fixes
            // the order of construction here.
            shop = std::make_unique<Runtime::Shop::MerchantShopService>(catalog.get(), &player, &wallet, &signals, &policy,
                                                                         &saves, &roller, calendar, schedule.get(), chest, &random);
            auto& road = scene.CreateGameObject("Road");
            vehicle = &scene.CreateGameObject("Truck");
            vehicle->GetTransform().SetParent(&road.GetTransform(), false);
            // The parking place, in the road's local space. Later checks expect the truck to stop
            // exactly here and to be put back here after it has left.
            vehicle->GetTransform().SetLocalPosition({2.0f, 0.0f, 5.0f});
            truck = &road.AddComponent<MerchantVisitController>();
            truck->Schedule = schedule;
            truck->VehicleRoot = vehicle;
            truck->SaveRestore = restore;
            truck->Construct(calendar, &gate, nullptr, shop.get(), &signals, &saves, &notices);
            truck->UseWavePhase([this] { return phase; }, &phaseChanged);
        });
        subscriptions.push_back(gate.Changed().Add([this](bool blocked) {
            journal.push_back(blocked ? "blocked" : "unblocked");
            // Runs inside the gate's own notification, so a countdown has already turned into
            // WaitingForStart when the code that blocked the gate carries on.
            if (blocked && phase == WaveLoopPhase::CountdownToWave) SetPhase(WaveLoopPhase::WaitingForStart);
        }));
        subscriptions.push_back(saves.Requested().Add([this](auto kind) {
            // The comparison adds 1 for a checkpoint and 0 for any other kind of request.
            checkpointRequests += kind == Infrastructure::Services::Save::SaveRequestKind::Checkpoint;
        }));
        subscriptions.push_back(signals.Subscribe<Runtime::GameSignals::MerchantShopAvailableSignal>(
            [this](const auto& s) { journal.push_back("open " + std::to_string(s.DayIndex)); }));
        host.Scenes().LoadScene("T");
        subscriptions.push_back(truck->StateChanged.Add([this](State s) { journal.push_back("state " + std::to_string(static_cast<int>(s))); }));
        host.Step(Dt);
    }

    void At(int day, float hour) { calendar->Restore(day, hour); }
    // Refills the wallet first, so that a purchase cannot fail for want of money. The assertion
    // leaves this helper alone, not the calling test, and prints the failure as its number.
    void Order(int amount) {
        Runtime::Shop::MerchantTransactionFailure failure;
        wallet.Restore(1000);
        ASSERT_TRUE(shop->TryBuy(seed.get(), amount, failure)) << static_cast<int>(failure);
    }
    // Runs the frames of a whole visit: in, unloading, out.
    void DriveThrough() { host.RunFrames(40, Dt); }
    // Hands over the journal and leaves it empty, so the next check sees just what happened since
    // this one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(TruckTest, AnOrderOfDayThreeComesOnDayFourFromFiveBetweenWaves) {
    Load();
    EXPECT_EQ(Take(), (std::vector<std::string>{"open 3"}));
    EXPECT_FALSE(vehicle->ActiveSelf());
    Order(4);
    At(4, 4.9f);
    EXPECT_EQ(truck->State(), State::Away);
    EXPECT_FALSE(gate.IsBlocked());
    At(4, 5.0f);
    // The journal covers both jumps of the clock, to 4.9 and to 5.0. The gate is blocked before
    // the truck changes state, so no wave can slip in between.
    EXPECT_EQ(Take(), (std::vector<std::string>{"open 4", "blocked", "state 2"}));
    EXPECT_TRUE(vehicle->ActiveSelf());
    EXPECT_LT(vehicle->GetTransform().LocalPosition().x, -15.0f);  // at the far end of the road
    host.RunFrames(5, Dt);  // about half way along the road
    EXPECT_GT(vehicle->GetTransform().LocalPosition().x, -12.0f);
    EXPECT_LT(vehicle->GetTransform().LocalPosition().x, -2.0f);
    // With the 5 frames above this makes 1.3 s: past the 1 s arrival, but short of the 1.5 s at
    // which unloading ends.
    host.RunFrames(8, Dt);
    EXPECT_EQ(truck->State(), State::Unloading);
    EXPECT_EQ(vehicle->GetTransform().LocalPosition(), glm::vec3(2.0f, 0.0f, 5.0f));
    EXPECT_EQ(chest->Capture().size(), 1u);
    EXPECT_EQ(notices.shown, std::vector<std::string>{"Грузовик доставил заказ в сундук у дороги."});
    EXPECT_TRUE(gate.IsBlocked());
    DriveThrough();
    EXPECT_EQ(truck->State(), State::Away);
    EXPECT_FALSE(vehicle->ActiveSelf());
    EXPECT_EQ(vehicle->GetTransform().LocalPosition(), glm::vec3(2.0f, 0.0f, 5.0f));
    // The gate opens after the truck has reached Away, so the block covers the departure as well.
    EXPECT_EQ(Take(), (std::vector<std::string>{"state 3", "state 4", "state 0", "unblocked"}));
    At(4, 6.0f);
    EXPECT_TRUE(Take().empty());  // one availability signal a day, no second visit
}

TEST_F(TruckTest, DueDuringAWaveItWaitsHoldingTheGateAndComesWhenTheWaveIsDone) {
    Load();
    Order(1);
    SetPhase(WaveLoopPhase::WaveInProgress);
    At(4, 6.0f);
    EXPECT_EQ(truck->State(), State::WaitingForSafeMoment);
    EXPECT_TRUE(gate.IsBlocked());
    // Cleanup after a wave does not yet count as a safe moment; the truck keeps waiting until the
    // phase is Completed.
    SetPhase(WaveLoopPhase::PostWaveCleanup);
    EXPECT_EQ(truck->State(), State::WaitingForSafeMoment);
    SetPhase(WaveLoopPhase::Completed);
    EXPECT_EQ(truck->State(), State::Arriving);
    EXPECT_TRUE(gate.IsBlocked());  // the next wave waits for the truck to go
    DriveThrough();
    EXPECT_FALSE(gate.IsBlocked());
}

TEST_F(TruckTest, DueDuringACountdownTheBlockSuspendsItAndTheTruckDrivesInAtOnce) {
    Load();
    Order(1);
    // Set directly, without the event, so the truck finds the countdown when the calendar moves.
    // Its block then makes the fixture's gate listener suspend the countdown.
    phase = WaveLoopPhase::CountdownToWave;
    At(4, 5.5f);
    EXPECT_EQ(phase, WaveLoopPhase::WaitingForStart);
    EXPECT_EQ(truck->State(), State::Arriving);
}

TEST_F(TruckTest, ImmediateArrivalNeedsAnOrderAndIgnoresTheWave) {
    Load();
    // With nothing ordered the request is refused, and a refusal must not leave the gate blocked.
    EXPECT_FALSE(truck->RequestImmediateArrival());
    EXPECT_FALSE(gate.IsBlocked());
    Order(2);
    SetPhase(WaveLoopPhase::WaveInProgress);
    EXPECT_TRUE(truck->RequestImmediateArrival());
    EXPECT_EQ(truck->State(), State::Arriving);
    DriveThrough();
    EXPECT_EQ(truck->State(), State::Away);
    EXPECT_FALSE(shop->HasPendingDelivery());
}

TEST_F(TruckTest, AGiftVisitStaysParkedWithoutTheBlockUntilCompleted) {
    Load();
    truck->RequestGiftVisit(false);
    EXPECT_EQ(truck->State(), State::Arriving);
    // 1.4 s falls between the end of the arrival at 1 s and the 1.5 s at which a delivery would
    // leave. The 30 frames further down go far past that, which shows that the gift visit does not
    // end by itself.
    host.RunFrames(14, Dt);
    EXPECT_EQ(truck->State(), State::Unloading);
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_TRUE(notices.shown.empty());
    host.RunFrames(30, Dt);
    EXPECT_EQ(truck->State(), State::Unloading);
    truck->CompleteGiftVisit();
    EXPECT_EQ(truck->State(), State::Leaving);
    // A gift asked for while it leaves brings it back once it has gone.
    truck->RequestGiftVisit(true);
    EXPECT_EQ(truck->State(), State::Leaving);
    // 1.4 s outlasts the 1 s departure. The new request neither turns the truck round nor starts a
    // visit the moment it is Away.
    host.RunFrames(14, Dt);
    EXPECT_EQ(truck->State(), State::Away);
    At(3, 9.0f);  // the calendar's next change
    EXPECT_EQ(truck->State(), State::Arriving);
}

TEST_F(TruckTest, SendingItAwayWhileAwayOrLeavingChangesNothing) {
    Load();
    int checkpoints = 0;
    // Subscribed after Load, so requests made while the scene was loading stay out of the count.
    subscriptions.push_back(saves.Requested().Add([&](auto) { ++checkpoints; }));
    Take();
    truck->CompleteGiftVisit();
    host.RunFrames(20, Dt);
    EXPECT_EQ(truck->State(), State::Away);
    EXPECT_FALSE(vehicle->ActiveSelf());
    EXPECT_TRUE(Take().empty()) << "no state change and no block";
    EXPECT_EQ(checkpoints, 0) << "no departure to save";

    // Sent away a second time while driving out, it leaves once, on its first drive's time.
    truck->RequestGiftVisit(false);
    host.RunFrames(14, Dt);
    ASSERT_EQ(truck->State(), State::Unloading);
    truck->CompleteGiftVisit();
    ASSERT_EQ(truck->State(), State::Leaving);
    host.RunFrames(5, Dt);
    truck->CompleteGiftVisit();
    EXPECT_EQ(truck->State(), State::Leaving);
    // 5 and 6 frames make 1.1 s since it set off, enough for the 1 s departure. Had the second
    // call restarted the drive, just 0.6 s of it would have passed and the truck would still be
    // Leaving.
    host.RunFrames(6, Dt);
    EXPECT_EQ(truck->State(), State::Away) << "1 s after it set off";
    EXPECT_FALSE(vehicle->ActiveSelf());
    EXPECT_EQ(checkpoints, 1);
    const auto journalAfter = Take();
    EXPECT_EQ(std::count(journalAfter.begin(), journalAfter.end(), "state 0"), 1);
}

TEST_F(TruckTest, BeforeTheFirstShopDayNothingRollsOrOpens) {
    // The scene starts on day 3, before this first shop day, so loading must neither restock nor
    // announce anything.
    schedule->FirstShopDay = 5;
    Load();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(shop->LastRestockDay(), 0);
    At(5, 1.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"open 5"}));
    EXPECT_EQ(shop->LastRestockDay(), 5);
}

TEST(TruckSetUp, WithoutScheduleOrVehicleTheTruckFailsOnWaking) {
    Engine::Host host;
    MerchantVisitController* truck = nullptr;
    host.Scenes().Register("T", [&](Engine::Scene& scene) {
        auto& object = scene.CreateGameObject("Road");
        // Switched off before the component is added, so that the failure is met in the direct
        // Awake call below, where it can be caught.
        object.SetActive(false);
        truck = &object.AddComponent<MerchantVisitController>();
    });
    host.Scenes().LoadScene("T");
    EXPECT_THROW(truck->Awake(), Engine::InvalidOperationError);
}

} // namespace

// A continued game: the scene starts on day 1 and the save's day 3 arrives a frame later.
TEST_F(TruckTest, TheFirstEvaluationWaitsForALoadedSaveToBeRestored) {
    struct Case {
        const char* name;
        bool coordinator;
        bool pending;
        std::vector<std::string> atStart;
    };
    const Case cases[] = {
        {"a continued game", true, true, {}},
        {"a new game", true, false, {"open 1"}},
        {"a scene without a coordinator", false, false, {"open 1"}},
    };
    // All cases share one fixture, so everything an earlier Load left in the journal, the counter
    // and the start day is set again here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore source;
        source.pending = c.pending;
        restore = c.coordinator ? &source : nullptr;
        startDay = 1;
        journal.clear();
        checkpointRequests = 0;
        Load();
        std::vector<std::string> seen = Take();
        EXPECT_EQ(seen, c.atStart);
        EXPECT_EQ(truck->IsScheduleLive(), !c.pending);
        // Asked for in every case: with a restore pending the request is held and the truck stays
        // Away, otherwise it sets off within the two frames.
        truck->RequestGiftVisit(false);
        host.RunFrames(2, Dt);
        if (c.pending) {
            EXPECT_EQ(truck->State(), State::Away) << "requests wait for the restore";
            EXPECT_EQ(checkpointRequests, 0);
            // The restored day arrives while the restore still counts as pending, so the change of
            // day alone must not open the shop. Finish then does, and day 3 is the first day
            // announced.
            At(3, 8.0f);
            EXPECT_TRUE(Take().empty());
            source.Finish();
            const std::vector<std::string> restored = Take();
            ASSERT_FALSE(restored.empty());
            EXPECT_EQ(restored.front(), "open 3");
            seen.insert(seen.end(), restored.begin(), restored.end());
        }
        EXPECT_EQ(truck->State(), State::Arriving);
        // The entries from before and after the restore are counted together, so a day 1 opening
        // at either point would show up.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "open 1"), c.pending ? 0 : 1);
        EXPECT_EQ(checkpointRequests, 1) << "one restock of the day the scene shows";
        // The gate, the save service and the signal bus outlive the scene; old listeners left on
        // them would journal the next case's events twice.
        subscriptions.clear();
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        // Replaces the scene before the restore source, a local of this iteration whose address
        // the truck was given, is destroyed.
        host.Scenes().LoadScene("Empty");
    }
}
