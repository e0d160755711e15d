/*
 * Exercises a bus that delivers typed signal records to subscribers and keeps a bounded history of
 * what was published. A subscription handle controls how long its handler stays registered, so the
 * fixture stores handles that should last for the whole test, while other tests hold them locally
 * to end them early. Handlers append to one shared list of strings, and comparing that list checks
 * both who was called and in which order. Several tests change subscriptions or publish again from
 * inside a handler, where the order of delivery matters most.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/SeedSpeciesDiscoveredSignal.h"

namespace {

using Infrastructure::Services::GameSignals::GameSignalBus;
using Infrastructure::Services::GameSignals::GameSignalRecord;
using Runtime::GameSignals::MerchantItemBoughtSignal;
using Runtime::GameSignals::SeedSpeciesDiscoveredSignal;

struct BaseSignal {
    int Value = 0;
};
// Still an aggregate, because a public base without constructors is allowed; its value is set
// through an inner brace, as in DerivedSignal{{1}}.
struct DerivedSignal final : BaseSignal {};
struct OtherSignal final {};

// Records are plain aggregates; anything with virtual members or its own constructors is refused.
struct VirtualSignal {
    virtual ~VirtualSignal() = default;
};
struct ConstructedSignal {
    explicit ConstructedSignal(int value) : Value(value) {}
    int Value;
};
static_assert(GameSignalRecord<BaseSignal> && GameSignalRecord<DerivedSignal> && GameSignalRecord<OtherSignal>);
// The virtual destructor, the user-written constructor and the scalar int each fail to be an
// aggregate, so the concept turns them down at compile time.
static_assert(!GameSignalRecord<VirtualSignal> && !GameSignalRecord<ConstructedSignal> && !GameSignalRecord<int>);
static_assert(GameSignalRecord<MerchantItemBoughtSignal> && GameSignalRecord<SeedSpeciesDiscoveredSignal>);

class GameSignalBusTest : public ::testing::Test {
protected:
    GameSignalBus bus;
    std::vector<std::string> calls;
    // Declared after the bus and the call list, so the handles are destroyed first and the
    // handlers are gone before what they write to.
    std::vector<Engine::Subscription> kept;

    // The caller owns the returned handle; dropping it ends the subscription, so a discarded
    // result would record nothing.
    Engine::Subscription Recorder(const std::string& name) {
        return bus.Subscribe<BaseSignal>([this, name](const BaseSignal& s) {
            calls.push_back(name + ":" + std::to_string(s.Value));
        });
    }
    void Record(const std::string& name) { kept.push_back(Recorder(name)); }
    void Keep(Engine::Subscription subscription) { kept.push_back(std::move(subscription)); }
};

// A derived record does not reach base subscribers when it is published as itself; the third
// publish names the base type and so reaches only the base handler.
TEST_F(GameSignalBusTest, DeliversOnlyToSubscribersOfTheExactPublishedType) {
    Record("base");
    Keep(bus.Subscribe<DerivedSignal>([this](const DerivedSignal& s) { calls.push_back("derived:" + std::to_string(s.Value)); }));

    bus.Publish(DerivedSignal{{1}});
    bus.Publish(BaseSignal{2});
    // The key is the type named at the call, not the object's own type.
    bus.Publish<BaseSignal>(std::make_shared<DerivedSignal>(DerivedSignal{{3}}));

    EXPECT_EQ(calls, (std::vector<std::string>{"derived:1", "base:2", "base:3"}));
}

TEST_F(GameSignalBusTest, SameHandlerSubscribedTwiceIsCalledTwiceInSubscriptionOrder) {
    Record("a");
    Record("b");
    // The second "a" is a subscription of its own, so it keeps its place after "b" instead of
    // merging with the first.
    Record("a");
    bus.Publish(BaseSignal{7});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7", "a:7"}));
}

TEST_F(GameSignalBusTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Engine::CaptureLogScope log;
    Record("first");
    // Placed between two recorders so that the test shows delivery going on past the throw, not
    // just up to it.
    Keep(bus.Subscribe<BaseSignal>([](const BaseSignal&) -> void { throw std::runtime_error("handler broke"); }));
    Record("last");

    EXPECT_NO_THROW(bus.Publish(BaseSignal{5}));

    EXPECT_EQ(calls, (std::vector<std::string>{"first:5", "last:5"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "handler broke"));
}

// A publish serves the subscriptions that existed when it began. The second publish calls "late"
// from the first round, while the further "late" that it adds must wait for a third.
TEST_F(GameSignalBusTest, SubscriptionAddedDuringDeliveryWaitsForTheNextPublish) {
    std::vector<Engine::Subscription> late;
    Keep(bus.Subscribe<BaseSignal>([&](const BaseSignal&) {
        calls.push_back("outer");
        late.push_back(Recorder("late"));
    }));
    bus.Publish(BaseSignal{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));

    calls.clear();
    bus.Publish(BaseSignal{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "late:2"}));
}

TEST_F(GameSignalBusTest, SubscriptionResetByAnEarlierHandlerIsSkipped) {
    Engine::Subscription victim;
    Keep(bus.Subscribe<BaseSignal>([&](const BaseSignal&) {
        calls.push_back("killer");
        victim.Reset();
    }));
    // Subscribed after the killer, so its turn comes later in the same delivery and the reset can
    // still stop it.
    victim = Recorder("victim");
    bus.Publish(BaseSignal{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
}

TEST_F(GameSignalBusTest, HandlerMayResetItsOwnSubscriptionWhileBeingDelivered) {
    // Declared before subscribing so that the handler can capture it by reference and reset it
    // while it is itself running.
    Engine::Subscription self;
    self = bus.Subscribe<BaseSignal>([&](const BaseSignal&) {
        calls.push_back("once");
        self.Reset();
    });
    Record("next");
    bus.Publish(BaseSignal{1});
    bus.Publish(BaseSignal{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "next:1", "next:2"}));
}

// Nested publishing is depth first: the inner signal is fully delivered before the second base
// handler gets its turn. The history still lists the outer signal first, so a publish is recorded
// before its handlers run.
TEST_F(GameSignalBusTest, InnerPublishIsDeliveredAndRecordedBeforeTheOuterLoopGoesOn) {
    Keep(bus.Subscribe<BaseSignal>([&](const BaseSignal& s) {
        calls.push_back("base:" + std::to_string(s.Value));
        bus.Publish(OtherSignal{});
    }));
    Keep(bus.Subscribe<OtherSignal>([&](const OtherSignal&) { calls.push_back("other"); }));
    Record("second");

    bus.Publish(BaseSignal{1});

    EXPECT_EQ(calls, (std::vector<std::string>{"base:1", "other", "second:1"}));
    const auto history = bus.Entries();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].SignalType, std::type_index(typeid(BaseSignal)));
    EXPECT_EQ(history[1].SignalType, std::type_index(typeid(OtherSignal)));
}

// Nobody subscribes here, yet each publish is recorded. Values 0 to 64 make 65 records for 64
// places, so the oldest, 0, drops out and the front holds 1.
TEST_F(GameSignalBusTest, HistoryKeepsTheLastSixtyFourPublishesIncludingUnheardOnes) {
    for (int i = 0; i < 65; ++i) bus.Publish(BaseSignal{i});
    const auto history = bus.Entries();
    ASSERT_EQ(history.size(), GameSignalBus::MaxHistoryEntries);
    ASSERT_NE(history.front().As<BaseSignal>(), nullptr);
    EXPECT_EQ(history.front().As<BaseSignal>()->Value, 1);
    EXPECT_EQ(history.back().As<BaseSignal>()->Value, 64);
    // Asking a record for a type other than the published one gives null rather than a wrong cast.
    EXPECT_EQ(history.back().As<OtherSignal>(), nullptr);
}

// Publishing a shared pointer makes no copy: the handler's reference and the history entry both
// point at the caller's object.
TEST_F(GameSignalBusTest, SharedRecordIsTheSameObjectForHistoryAndListeners) {
    const auto bought = std::make_shared<const MerchantItemBoughtSignal>(MerchantItemBoughtSignal{nullptr, 3, 45});
    const MerchantItemBoughtSignal* heard = nullptr;
    Keep(bus.Subscribe<MerchantItemBoughtSignal>([&](const MerchantItemBoughtSignal& s) { heard = &s; }));
    bus.Publish(bought);
    EXPECT_EQ(heard, bought.get());
    EXPECT_EQ(bus.Entries().back().Signal.get(), bought.get());
    EXPECT_EQ(heard->TotalPrice, 45);
}

// A record passed by value is copied once, and listeners and history share that copy. The address
// kept by the handler stays valid after the publish because the history still holds the record.
TEST_F(GameSignalBusTest, ValueRecordIsKeptAsACopy) {
    const SeedSpeciesDiscoveredSignal discovered{nullptr};
    const SeedSpeciesDiscoveredSignal* heard = nullptr;
    Keep(bus.Subscribe<SeedSpeciesDiscoveredSignal>([&](const SeedSpeciesDiscoveredSignal& s) { heard = &s; }));
    bus.Publish(discovered);
    EXPECT_NE(heard, &discovered);
    EXPECT_EQ(bus.Entries().back().Signal.get(), heard);
}

TEST_F(GameSignalBusTest, NullHandlerAndNullSignalAreArgumentErrors) {
    try {
        Keep(bus.Subscribe<BaseSignal>(nullptr));
        FAIL() << "no error";
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "handler");
    }
    try {
        // The pointer is typed so that the call names a signal type; only the object is absent.
        bus.Publish(std::shared_ptr<BaseSignal>());
        FAIL() << "no error";
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "signal");
    }
    // The null signal was refused before anything was recorded, so a failed publish leaves no
    // trace in the history.
    EXPECT_TRUE(bus.Entries().empty());
}

TEST_F(GameSignalBusTest, DisposedBusIgnoresPublishesAndRefusesSubscriptions) {
    auto subscription = Recorder("gone");
    bus.Publish(BaseSignal{1});
    bus.Dispose();
    // A second dispose has no further effect.
    bus.Dispose();

    bus.Publish(BaseSignal{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"gone:1"}));
    // Disposing also clears the history: the record with value 1, published earlier, is gone as
    // well.
    EXPECT_TRUE(bus.Entries().empty());
    try {
        Record("late");
        FAIL() << "no error";
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("GameSignalBus"), std::string::npos);
    }
    // A handle from before the dispose can still be reset, so owners need not care which of the
    // two goes first.
    EXPECT_NO_THROW(subscription.Reset());
}

TEST(GameSignalBusLifetime, SubscriptionsOutlivingTheBusLetGoHarmlessly) {
    Engine::Subscription subscription;
    {
        // The inner scope destroys the bus while the handle lives on; the handle then reports
        // itself inactive.
        GameSignalBus bus;
        subscription = bus.Subscribe<OtherSignal>([](const OtherSignal&) {});
        EXPECT_TRUE(subscription.IsActive());
    }
    EXPECT_FALSE(subscription.IsActive());
    EXPECT_NO_THROW(subscription.Reset());
}

// Covers the ways a handle can let go: an explicit reset, repeated without harm, leaving scope,
// and being assigned over.
TEST_F(GameSignalBusTest, ASubscriptionResetOrDestroyedIsNotCalledAgain) {
    auto reset = Recorder("reset");
    reset.Reset();
    reset.Reset();
    { auto scoped = Recorder("scoped"); }
    auto moved = Recorder("moved");
    // Moving hands the subscription to the target, so the handler is called once for the first
    // publish, not twice and not zero times.
    Engine::Subscription target = std::move(moved);
    bus.Publish(BaseSignal{1});
    // Assigning a new handle releases the one the target held, so "moved" stays silent for the
    // second publish.
    target = Recorder("replaced");
    bus.Publish(BaseSignal{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"moved:1", "replaced:2"}));
}

} // namespace
