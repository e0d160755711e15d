/*
 * Runs coroutine routines inside a real Host, stepping frames by hand to see when they advance,
 * wait, stop and fail. The fixture loads a scene holding one owner behaviour, and most tests start
 * routines on it, since a routine lives no longer than its owner stays enabled and alive. The last
 * test instead runs a task without an owner and ends it through a cancellation token.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Routines/RoutineScheduler.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"

namespace {

class Owner : public Engine::Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    // The tests use owner straight away, so the scene's builder has to have run by the time
    // LoadScene returns.
    RoutineTest() {
        host.Scenes().Register("A", [this](Engine::Scene& s) { owner = &s.CreateGameObject("owner").AddComponent<Owner>(); });
        host.Scenes().LoadScene("A");
    }
    Engine::Host host;
    // Points to a component the scene owns, so it must not be used once that object has been
    // freed.
    Owner* owner = nullptr;
};

// Never ends by itself. It pushes one number on starting and one per frame, so n frames leave n +
// 1 entries. The vector is held by reference and must outlive the frames being run.
Engine::Routine CountFrames(std::vector<int>& steps) {
    for (int i = 0;; ++i) {
        steps.push_back(i);
        co_await Engine::NextFrame();
    }
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOnePerFrame) {
    std::vector<int> steps;
    owner->StartRoutine(CountFrames(steps));
    EXPECT_EQ(steps, (std::vector<int>{0}));
    host.RunFrames(2, 0.016f);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
}

// Sets done after the wait has passed, so the flag tells whether the routine was resumed.
Engine::Routine Wait(float seconds, bool realtime, bool& done) {
    if (realtime) {
        co_await Engine::WaitSecondsRealtime(seconds);
    } else {
        co_await Engine::WaitSeconds(seconds);
    }
    done = true;
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroButRealtimeRuns) {
    bool scaledDone = false;
    bool realDone = false;
    owner->StartRoutine(Wait(0.5f, false, scaledDone));
    owner->StartRoutine(Wait(0.5f, true, realDone));
    Engine::Time::SetTimeScale(0.0f);
    // Sixty frames of 0.1 are 6 seconds of real time, well past the 0.5 wait, while scaled time
    // adds up to 0.
    host.RunFrames(60, 0.1f);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Engine::Time::SetTimeScale(1.0f);
    // Six frames give 0.6 scaled seconds, enough for the 0.5 wait that had made no progress so
    // far.
    host.RunFrames(6, 0.1f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, StoppedWhenOwnerIsDisabledOrDestroyed) {
    std::vector<int> steps;
    owner->StartRoutine(CountFrames(steps));
    owner->SetEnabled(false);
    host.RunFrames(3, 0.016f);
    EXPECT_EQ(steps.size(), 1u);

    owner->SetEnabled(true);
    // The new routine takes its first step at once, which accounts for the second entry.
    // Destroying the object then stops it before a frame can add a third.
    owner->StartRoutine(CountFrames(steps));
    Engine::Destroy(owner->GetGameObject());
    host.RunFrames(3, 0.016f);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndNestedRoutinesRunToTheirEnd) {
    std::vector<int> steps;
    auto handle = owner->StartRoutine(CountFrames(steps));
    owner->StopRoutine(handle);
    host.Step(0.016f);
    EXPECT_EQ(steps.size(), 1u);

    std::vector<std::string> order;
    // A lambda coroutine reads its captures from the lambda object, not from its own frame. Both
    // lambdas are named locals so that they outlive the routines; a temporary would leave the
    // captures dangling after the first suspension.
    auto inner = [&]() -> Engine::Routine {
        order.push_back("inner start");
        co_await Engine::NextFrame();
        order.push_back("inner end");
    };
    auto outer = [&]() -> Engine::Routine {
        order.push_back("outer start");
        co_await inner();
        order.push_back("outer end");
    };
    owner->StartRoutine(outer());
    // Awaiting inner starts it within the same call. When it ends, outer continues in that same
    // frame, so one step is enough for both last entries.
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start"}));
    host.Step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsOnlyThatRoutine) {
    Engine::CaptureLogScope log;
    auto failing = []() -> Engine::Routine {
        co_await Engine::NextFrame();
        throw std::runtime_error("routine broke");
    };
    std::vector<int> steps;
    owner->StartRoutine(failing());
    owner->StartRoutine(CountFrames(steps));
    host.RunFrames(2, 0.016f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "routine broke"));
    EXPECT_TRUE(log.Contains("'owner'"));
    // One entry at the start plus two frames: the counter also ran in the frame where the other
    // routine threw.
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(RoutineTest, AsyncTaskResumesWithCancellationWhenOwnerIsDestroyed) {
    std::vector<std::string> events;
    auto token = owner->DestroyCancellationToken();
    // The token is a parameter, so it is kept in the coroutine's frame. Cancellation arrives as an
    // exception out of co_await, which is what ends the endless loop.
    auto task = [&events](Engine::CancellationToken t) -> Engine::Routine {
        try {
            while (true) {
                events.push_back("step");
                co_await Engine::Async::NextFrame(t);
            }
        } catch (const Engine::OperationCanceledError&) {
            events.push_back("cancelled");
        }
    };
    // Not started on owner, so disabling or destroying it would not stop the task; the token is
    // the link between them.
    Engine::Async::Run(task(token));
    host.Step(0.016f);
    // Added after the first step, so it acts during the second. Clearing owner keeps later frames
    // from destroying the object again.
    host.AddFrameHook(Engine::FramePhase::Physics, [&] {
        if (owner) Engine::Destroy(owner->GetGameObject());
        owner = nullptr;
    });
    host.Step(0.016f);
    // The destroy token fires when the object is freed at the end of that frame.
    EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "step", "cancelled"}));
}

} // namespace
