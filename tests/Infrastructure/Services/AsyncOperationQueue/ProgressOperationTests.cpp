/*
 * Checks progress operations that are completed by hand, and the queue that runs signals one after
 * another. A signal wraps a factory that starts an operation; when that operation becomes ready,
 * the queue runs the next signal. ManualStep exposes the operation its factory made, so a test
 * decides when a step ends and can look at the queue in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/AsyncOperationQueue/AsyncSignalQueue.h"
#include "Infrastructure/Services/AsyncOperationQueue/Signal.h"
#include "Infrastructure/Services/AsyncOperationQueue/SimpleProgressOperation.h"

namespace {

using namespace Infrastructure::Services::AsyncOperationQueue;

TEST(SimpleProgressOperation, RunsPendingActionsOnceInOrderThenLateOnesAtOnce) {
    SimpleProgressOperation operation;
    std::vector<std::string> calls;
    operation.SubscribeOnReady([&] { calls.push_back("a"); });
    // A null action is accepted and ignored, both here while pending and below once the operation
    // is done.
    operation.SubscribeOnReady(nullptr);
    operation.SubscribeOnReady([&] { calls.push_back("b"); });
    EXPECT_TRUE(calls.empty());

    operation.Ready();
    // The second call must not replay the actions: the list stays a, b.
    operation.Ready();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    operation.SubscribeOnReady([&] { calls.push_back("late"); });
    operation.SubscribeOnReady(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));
}

TEST(SimpleProgressOperation, ActionSubscribedDuringReadyRunsAtOnce) {
    SimpleProgressOperation operation;
    int inner = 0;
    // The inner action is added while Ready is still running its callbacks; a count of 1 shows
    // that it is neither lost nor run twice.
    operation.SubscribeOnReady([&] { operation.SubscribeOnReady([&] { ++inner; }); });
    operation.Ready();
    EXPECT_EQ(inner, 1);
}

// A queue step whose operation the test completes by hand.
struct ManualStep {
    // Null until the signal runs, since only the factory creates it; each further run replaces it.
    std::shared_ptr<SimpleProgressOperation> Operation;
    int Runs = 0;
    std::shared_ptr<Signal> Make() {
        // The factory captures this, so the step must outlive every run of the signal and must not
        // be moved.
        return std::make_shared<Signal>([this] {
            ++Runs;
            Operation = std::make_shared<SimpleProgressOperation>();
            return Operation;
        });
    }
};

TEST(AsyncSignalQueue, RunsEachSignalWhenThePreviousOneIsReady) {
    ManualStep first, second, third;
    AsyncSignalQueue queue{first.Make(), second.Make(), third.Make()};
    EXPECT_FALSE(queue.IsDone()) << "signals that have not run are not done";

    queue.Run();
    EXPECT_EQ(first.Runs, 1);
    EXPECT_EQ(second.Runs, 0);
    // A signal reports the progress of its own operation, so the first reads 0.5 while the second,
    // not yet run, reads 0.
    first.Operation->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(queue.Signals()[0]->GetProgress(), 0.5f);
    EXPECT_FLOAT_EQ(queue.Signals()[1]->GetProgress(), 0.0f);

    // Completing the first operation runs the second factory inside this call, which is why
    // second.Operation can be used right after.
    first.Operation->Ready();
    EXPECT_EQ(second.Runs, 1);
    EXPECT_EQ(third.Runs, 0);
    second.Operation->Ready();
    EXPECT_EQ(third.Runs, 1);
    EXPECT_FALSE(queue.IsDone());
    third.Operation->Ready();
    EXPECT_TRUE(queue.IsDone());
}

TEST(AsyncSignalQueue, EmptyQueueWarnsAndCountsAsDone) {
    Engine::CaptureLogScope log;
    AsyncSignalQueue queue{};
    queue.Run();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No operations to run"));
    EXPECT_TRUE(queue.IsDone());
}

TEST(AsyncSignalQueue, SignalWithoutFactoryCannotBeChained) {
    ManualStep last;
    AsyncSignalQueue queue{std::make_shared<Signal>(), last.Make()};
    // The first signal has no factory and so yields no operation to wait on. Chaining the second
    // one to it throws, and the last step is never started.
    try {
        queue.Run();
        FAIL() << "no error";
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Signal must be run before subscribing to OnReady.");
    }
    EXPECT_EQ(last.Runs, 0);
    // A null signal is refused as soon as the queue is constructed, without waiting for Run.
    EXPECT_THROW(AsyncSignalQueue({std::shared_ptr<Signal>()}), Engine::ArgumentNullError);
}

TEST(Signal, RunKeepsTheLastOperation) {
    Signal empty;
    EXPECT_EQ(empty.Run(), nullptr);
    EXPECT_FALSE(empty.IsDone());
    EXPECT_FLOAT_EQ(empty.GetProgress(), 0.0f);
    EXPECT_THROW(empty.OnReady([] {}), Engine::InvalidOperationError);

    ManualStep step;
    auto signal = step.Make();
    signal->Run();
    int ready = 0;
    // OnReady returns the signal it was called on, so calls can be chained; comparing addresses
    // rules out a copy.
    EXPECT_EQ(&signal->OnReady([&] { ++ready; }), signal.get());
    step.Operation->Ready();
    EXPECT_TRUE(signal->IsDone());
    EXPECT_EQ(ready, 1);
}

} // namespace
