/*
 * Pins down how events treat their handler list, above all when handlers change it in the middle
 * of a raise. Handlers write their names into a journal, and the tests compare it with the
 * expected order of calls. A subscription owns its place in the list: dropping it removes the
 * handler. The last test covers leases, which run a release action once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"

namespace {

using Journal = std::vector<std::string>;

TEST(Event, ASubscriptionRemovesItsHandlerWhenResetMovedOverOrDestroyed) {
    Engine::Event<int> event;
    Journal calls;
    // The name is captured by value because the handler outlives this call; the journal is
    // captured by reference so that all handlers share it.
    const auto record = [&](std::string name) {
        return event.Add([&calls, name](int v) { calls.push_back(name + std::to_string(v)); });
    };
    auto reset = record("reset");
    auto kept = record("kept");
    { auto scoped = record("scoped"); }
    auto overwritten = record("overwritten");
    Engine::Subscription moved = record("moved");
    Engine::Subscription target = std::move(moved);
    EXPECT_FALSE(moved.IsActive());
    reset.Reset();
    reset.Reset();
    // Assigning over a live subscription drops its old handler, and the new one joins at the end
    // of the list. That leaves kept, moved and replacement, called in the order they were added.
    overwritten = record("replacement");
    EXPECT_EQ(event.Count(), 3u);

    event.Raise(1);
    EXPECT_EQ(calls, (Journal{"kept1", "moved1", "replacement1"}));
}

TEST(Event, ASubscriptionOutlivingItsEventLetsGoHarmlessly) {
    Engine::Subscription subscription;
    {
        Engine::Event<> event;
        subscription = event.Add([] {});
        EXPECT_TRUE(subscription.IsActive());
    }
    EXPECT_FALSE(subscription.IsActive());
    EXPECT_NO_THROW(subscription.Reset());
}

// What a handler does to the list while the event is being raised: each block raises twice.
TEST(Event, ChangesMadeDuringARaise) {
    Journal calls;
    // Clears the journal before each raise and closes each with "|", so the result shows which
    // raise a call belongs to.
    const auto raiseTwice = [&calls](Engine::Event<>& event) {
        Journal seen;
        for (int i = 0; i < 2; ++i) {
            calls.clear();
            event.Raise();
            seen.insert(seen.end(), calls.begin(), calls.end());
            seen.push_back("|");
        }
        return seen;
    };
    {
        Engine::Event<> event;
        Engine::Subscription late;
        const auto adder = event.Add([&] {
            calls.push_back("adder");
            // The check keeps the second raise from subscribing once more; assigning again would
            // drop the handler that is due to run.
            if (!late.IsActive()) late = event.Add([&] { calls.push_back("late"); });
        });
        EXPECT_EQ(raiseTwice(event), (Journal{"adder", "|", "adder", "late", "|"})) << "added: from the next raise";
    }
    {
        Engine::Event<> event;
        // Declared before the remover, which captures it by reference, and filled only afterwards.
        // The remover comes first in the list, so the victim is gone before its turn even in the
        // first raise.
        Engine::Subscription victim;
        const auto remover = event.Add([&] {
            calls.push_back("remover");
            victim.Reset();
        });
        victim = event.Add([&] { calls.push_back("victim"); });
        EXPECT_EQ(raiseTwice(event), (Journal{"remover", "|", "remover", "|"})) << "removed by an earlier handler";
    }
    {
        Engine::Event<> event;
        Engine::Subscription self;
        self = event.Add([&] {
            calls.push_back("once");
            // The handler removes itself while it is still running, and the one after it must not
            // be skipped.
            self.Reset();
        });
        const auto after = event.Add([&] { calls.push_back("after"); });
        EXPECT_EQ(raiseTwice(event), (Journal{"once", "after", "|", "after", "|"})) << "removing itself";
    }
    {
        Engine::Event<> event;
        const auto clearer = event.Add([&] {
            calls.push_back("clearer");
            // Clear takes effect within the running raise: "after" is not called even once, and
            // the second raise finds nothing.
            event.Clear();
        });
        const auto after = event.Add([&] { calls.push_back("after"); });
        EXPECT_EQ(raiseTwice(event), (Journal{"clearer", "|", "|"})) << "cleared during a raise";
        EXPECT_TRUE(event.Empty());
    }
}

TEST(Event, AHandlerMayDestroyTheEventItIsRaisedFrom) {
    auto event = std::make_unique<Engine::Event<>>();
    Journal calls;
    const auto first = event->Add([&] {
        calls.push_back("first");
        // Unlike Clear, destroying the event does not cut the raise short: "second" still runs, so
        // the raise cannot depend on the event object being alive.
        event.reset();
    });
    const auto second = event->Add([&] { calls.push_back("second"); });
    event->Raise();
    EXPECT_EQ(calls, (Journal{"first", "second"})) << "the raise finishes the list it started";
    EXPECT_FALSE(first.IsActive());
}

TEST(Event, NestedRaisesSeeTheSameListAndRemovalsWaitForTheOuterOne) {
    Engine::Event<int> event;
    Journal calls;
    Engine::Subscription inner;
    const auto outer = event.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            event.Raise(1);
            inner.Reset();
        }
    });
    inner = event.Add([&](int depth) { calls.push_back("inner" + std::to_string(depth)); });
    // Raise(0) calls outer, which raises 1 and so runs outer1 and inner1. Only then is inner
    // reset, and when the outer raise goes on it skips inner, so "inner0" is missing.
    event.Raise(0);
    EXPECT_EQ(calls, (Journal{"outer0", "outer1", "inner1"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, RaiseEachReportsAThrowingHandlerAndRunsTheRest) {
    Engine::Event<> event;
    Journal calls;
    const auto broken = event.Add([] { throw std::runtime_error("broke"); });
    const auto after = event.Add([&] { calls.push_back("after"); });
    std::optional<std::string> reported;
    // The text is copied into a string because the exception is gone once the callback returns.
    // The throwing handler was added first, so "after" in the journal proves that the raise went
    // on.
    event.RaiseEach([&](const std::exception& e) { reported = e.what(); });
    EXPECT_EQ(reported, "broke");
    EXPECT_EQ(calls, (Journal{"after"}));
    EXPECT_THROW(event.Raise(), std::runtime_error) << "a plain raise lets the error through";
    EXPECT_EQ(event.Count(), 2u) << "and leaves the list whole";
}

// Copies share one release action, which runs when the last of them is reset. Dispose runs it at
// once whatever copies remain, and neither a second Dispose nor the final reset repeats it, so the
// count goes from 1 to 2 and stays there.
TEST(Lease, ReleasesOnceOnDisposeOrWhenTheLastCopyGoes) {
    int released = 0;
    Engine::Lease lease = Engine::MakeLease([&] { ++released; });
    Engine::Lease copy = lease;
    lease.reset();
    EXPECT_EQ(released, 0) << "a copy still holds it";
    copy.reset();
    EXPECT_EQ(released, 1);

    Engine::Lease disposed = Engine::MakeLease([&] { ++released; });
    disposed->Dispose();
    disposed->Dispose();
    EXPECT_TRUE(disposed->IsDisposed());
    disposed.reset();
    EXPECT_EQ(released, 2);
}

} // namespace
