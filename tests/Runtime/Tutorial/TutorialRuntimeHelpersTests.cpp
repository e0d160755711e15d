// The leases and subscription bags the directors stand on, and the bootstrapper that makes
// the tutorial's runtime objects.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Tutorial/DisposableBag.h"
#include "Runtime/Tutorial/DisposableLease.h"
#include "Runtime/Tutorial/TutorialRuntimeBootstrapper.h"

namespace {

using Runtime::Tutorial::Disposable;
using Runtime::Tutorial::DisposableBag;
using Runtime::Tutorial::DisposableLease;

// The log is captured by reference and the name by copy, so the vector must outlive the
// Disposable. Names are appended at release, which makes the vector a record of the order in which
// things were given back.
Disposable Recording(std::vector<std::string>& log, std::string name) {
    return Disposable([&log, name] { log.push_back(name); });
}

TEST(DisposableLeaseTest, EnsureAcquiresOnlyWhileEmptyAndClearGivesBackOnce) {
    std::vector<std::string> released;
    int acquired = 0;
    DisposableLease lease;
    // The running count goes into the name, so an entry in released tells which acquisition was
    // given back: "pause 2" can only come from the second call.
    const auto acquire = [&] {
        ++acquired;
        return Recording(released, "pause " + std::to_string(acquired));
    };
    lease.Ensure(acquire);
    // The lease is already filled, so this call must not run acquire, and the count stays at 1.
    lease.Ensure(acquire);
    EXPECT_EQ(acquired, 1);
    EXPECT_TRUE(lease.IsActive());
    // Three attempts at giving back follow one acquisition, and only the first finds something to
    // release. Dispose does not retire the lease either: the next Ensure fills it again.
    lease.Clear();
    lease.Clear();
    lease.Dispose();
    EXPECT_EQ(released, (std::vector<std::string>{"pause 1"}));
    lease.Ensure(acquire);
    EXPECT_EQ(acquired, 2);
    // Replace gives back what is held, here "pause 2", and keeps the newcomer, which is not
    // released yet.
    lease.Replace(Recording(released, "replacement"));
    EXPECT_EQ(released, (std::vector<std::string>{"pause 1", "pause 2"}));
    // A missing function or a missing result leaves it empty.
    lease.Replace(Disposable());
    lease.Ensure(nullptr);
    lease.Ensure([] { return Disposable(); });
    EXPECT_FALSE(lease.IsActive());
    // The empty Disposable passed to Replace still pushed out the held one, so "replacement" is
    // the last entry.
    EXPECT_EQ(released.back(), "replacement");
}

TEST(DisposableLeaseTest, AnEngineLeaseIsReleasedThroughIt) {
    bool released = false;
    DisposableLease lease;
    // The engine's own lease type is wrapped in a Disposable, and its callback must wait for Clear
    // rather than run when the wrapper is made or moved into the lease.
    lease.Ensure([&] { return Disposable(Engine::MakeLease([&] { released = true; })); });
    EXPECT_FALSE(released);
    lease.Clear();
    EXPECT_TRUE(released);
}

TEST(DisposableLeaseTest, AThrowingReleaseKeepsTheLeaseHeld) {
    DisposableLease lease;
    int tries = 0;
    lease.Replace(Disposable([&] {
        // The counter goes up before the throw, so the failed attempt counts too. The first
        // release fails and the second succeeds, which gives the two tries expected at the end.
        if (++tries == 1) throw std::runtime_error("busy");
    }));
    // The exception reaches the caller and the lease stays active, so a later Clear can try the
    // same release again.
    EXPECT_THROW(lease.Clear(), std::runtime_error);
    EXPECT_TRUE(lease.IsActive());
    lease.Clear();
    EXPECT_FALSE(lease.IsActive());
    EXPECT_EQ(tries, 2);
}

TEST(DisposableBagTest, ClearDisposesLastFirstAndCanBeFilledAgain) {
    std::vector<std::string> released;
    DisposableBag bag;
    for (const char* name : {"A", "B", "C"}) bag.Add(Recording(released, name));
    // An empty Disposable is not listed: four calls to Add leave a count of 3.
    bag.Add(Disposable());
    EXPECT_EQ(bag.Count(), 3u);
    bag.Clear();
    EXPECT_EQ(released, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(bag.Count(), 0u);
    // Clearing an empty bag adds nothing to the log, nor does a second Dispose, so the final size
    // is 4: C, B, A and D.
    bag.Clear();
    bag.Add(Recording(released, "D"));
    bag.Dispose();
    bag.Dispose();
    EXPECT_EQ(released.back(), "D");
    EXPECT_EQ(released.size(), 4u);
}

TEST(DisposableBagTest, AThrowingDisposeLeavesItAndTheEarlierOnesListed) {
    std::vector<std::string> released;
    DisposableBag bag;
    bag.Add(Recording(released, "A"));
    bag.Add(Disposable([] { throw std::runtime_error("stuck"); }));
    bag.Add(Recording(released, "C"));
    // Disposal runs from the end: C is released, the second entry throws, and A is never reached.
    // The thrower and A remain, hence a count of 2.
    EXPECT_THROW(bag.Clear(), std::runtime_error);
    EXPECT_EQ(released, (std::vector<std::string>{"C"}));
    EXPECT_EQ(bag.Count(), 2u);
}

class CapturedLog final : public Engine::ILogSink {
public:
    // The message arrives as a view, so it is copied into a string that can be read after the
    // call. Levels other than Error are dropped, which lets the tests count errors exactly.
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    }
    std::vector<std::string> errors;
};

class TutorialRuntimeBootstrapperTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::AddSink(log); }
    // The log's sinks are not owned by a test, so the sink is taken out again to keep later tests
    // from writing into this one's list.
    void TearDown() override { Engine::Log::RemoveSink(log); }

    Engine::Host host;
    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
    // The bootstrapper is given this template's address, so it lives in the fixture for the whole
    // test. Its "Director" child is the name searched for to tell whether a copy is still in the
    // scene.
    Engine::Template runtime{"TutorialRuntime", [](Engine::GameObject& root) { root.CreateChild("Director"); }};
};

TEST_F(TutorialRuntimeBootstrapperTest, WithoutAContainerTheCopyIsMadeUninjectedAndTheLogSaysWhich) {
    Runtime::Tutorial::TutorialRuntimeBootstrapper* bootstrapper = nullptr;
    host.Scenes().Register("T", [&](Engine::Scene& scene) {
        bootstrapper = &scene.CreateGameObject("Tutorial Runtime").AddComponent<Runtime::Tutorial::TutorialRuntimeBootstrapper>();
        // The template is assigned after AddComponent has returned, so the copy has to be made
        // later than that, by the time LoadScene is done.
        bootstrapper->RuntimeTemplate = &runtime;
    });
    host.Scenes().LoadScene("T");
    ASSERT_NE(bootstrapper->RuntimeInstance(), nullptr);
    EXPECT_EQ(bootstrapper->RuntimeInstance()->GetTransform().Parent(), &bootstrapper->GetTransform());
    ASSERT_EQ(log->errors.size(), 1u);
    EXPECT_NE(log->errors[0].find("'Tutorial Runtime'"), std::string::npos) << log->errors[0];
    EXPECT_NE(log->errors[0].find("no scene container"), std::string::npos) << log->errors[0];

    Engine::GameObject* copy = bootstrapper->RuntimeInstance();
    Engine::Destroy(bootstrapper->GetGameObject());
    // A frame is run between the Destroy call and the search, so the removal is judged after a
    // step and not within the same call.
    host.Step(1.0f / 60.0f);
    EXPECT_EQ(host.Scenes().ActiveScene()->Find("Director", true), nullptr) << "the copy goes with it";
    (void)copy;
}

TEST_F(TutorialRuntimeBootstrapperTest, WithoutATemplateNothingIsMade) {
    Runtime::Tutorial::TutorialRuntimeBootstrapper* bootstrapper = nullptr;
    host.Scenes().Register("T", [&](Engine::Scene& scene) {
        bootstrapper = &scene.CreateGameObject("Tutorial Runtime").AddComponent<Runtime::Tutorial::TutorialRuntimeBootstrapper>();
    });
    host.Scenes().LoadScene("T");
    EXPECT_EQ(bootstrapper->RuntimeInstance(), nullptr);
    // The missing container is reported only when there is something to copy; without a template
    // the log stays empty.
    EXPECT_TRUE(log->errors.empty());
    Engine::Destroy(bootstrapper->GetGameObject());
    host.Step(1.0f / 60.0f);
}

} // namespace
