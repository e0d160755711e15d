/*
 * Runs an animator through a small zombie graph and checks its transitions, clock, pose callback,
 * resets and error reports. Each test gets a fresh host, scene and object, then sets parameters or
 * calls Play and advances in frames of 0.1 s. In a frame, Update runs first, the animator then
 * takes transitions and moves time on, and LateUpdate sees the result. Normalized time is elapsed
 * time divided by state length, and it keeps counting past 1. The last test builds faulty
 * controllers without running them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"

namespace {

using Engine::Animator;
using Engine::AnimatorConditionMode;
using Engine::AnimatorController;
using Engine::AnimatorParameterType;

// A zombie-like graph: Idle <-> Walk on "Moving", any state -> Attack on "Hit", Attack
// back to Idle at its end; "death" stands alone. Idle poses the object's height.
std::shared_ptr<const AnimatorController> ZombieController() {
    Engine::AnimatorControllerDescription d;
    d.Name = "Zombie";
    // A Float takes its default from the third value and an Int from the fourth, so Hunger starts
    // at 3. Moving and Hit start false.
    d.Parameters = {
        {"Moving", AnimatorParameterType::Bool},
        {"AttackSpeed", AnimatorParameterType::Float, 1.0f},
        {"Hit", AnimatorParameterType::Trigger},
        {"Hunger", AnimatorParameterType::Int, 0.0f, 3},
    };
    // No default state is named, so the first one, Idle, is where the animator starts.
    d.States = {
        {.Name = "Idle", .Length = 2.0f, .Loop = true,
         .Pose = [](Animator& a, float progress) { a.GetTransform().SetLocalPosition({0, progress, 0}); }},
        {.Name = "Walk", .Length = 1.0f, .Loop = true, .Clip = "zombie_walk"},
        {.Name = "Attack", .Length = 0.8f, .SpeedParameter = "AttackSpeed", .Clip = "zombie_attack"},
        {.Name = "death", .Length = 1.5f},
    };
    // The transition without a From applies from whichever state is current. An exit time of 1
    // means one full length of Attack, 0.8 s at normal speed.
    d.Transitions = {
        {.From = "Idle", .To = "Walk", .Conditions = {{AnimatorConditionMode::If, "Moving"}}},
        {.From = "Walk", .To = "Idle", .Conditions = {{AnimatorConditionMode::IfNot, "Moving"}}},
        {.To = "Attack", .Conditions = {{AnimatorConditionMode::If, "Hit"}}},
        {.From = "Attack", .To = "Idle", .HasExitTime = true, .ExitTime = 1.0f},
    };
    return AnimatorController::Create(d);
}

class AnimatorTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.1f;

    void SetUp() override {
        host.Scenes().Register("Anim", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Anim");
        object = &host.Scenes().ActiveScene()->CreateGameObject("Zombie");
        animator = &object->AddComponent<Animator>(ZombieController());
    }
    // The time scale is global and outlives the host, so a test that changed it would slow or
    // freeze the ones after it.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    void Frames(int count) { host.RunFrames(count, Dt); }
    Engine::AnimatorStateInfo State() const { return animator->GetCurrentAnimatorStateInfo(0); }

    Engine::Host host;
    Engine::GameObject* object = nullptr;
    Animator* animator = nullptr;
};

// Sets parameters in Update and reads the state back in LateUpdate, as gameplay does.
class Driver : public Engine::Behaviour {
public:
    std::function<void(Animator&)> OnUpdate;
    // One name is added per frame, so back() is the state seen in the latest frame.
    std::vector<std::string> SeenInLateUpdate;
    float TimeInLateUpdate = -1.0f;
    void Update() override {
        if (OnUpdate) OnUpdate(*GetComponent<Animator>());
    }
    // Reads the state after the animator has advanced in this frame, so a parameter set in Update
    // already shows its effect.
    void LateUpdate() override {
        const auto info = GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"Idle", "Walk", "Attack", "death"}) {
            if (info.IsName(name)) SeenInLateUpdate.push_back(name);
        }
        TimeInLateUpdate = info.NormalizedTime;
    }
};

TEST_F(AnimatorTest, ParameterChangesInUpdateAreVisibleInLateUpdateOfTheSameFrame) {
    auto& driver = object->AddComponent<Driver>();
    Frames(1);
    EXPECT_EQ(driver.SeenInLateUpdate, (std::vector<std::string>{"Idle"}));
    EXPECT_NEAR(driver.TimeInLateUpdate, 0.05f, 1e-5f) << "0.1 s of a 2 s state";

    driver.OnUpdate = [](Animator& a) { a.SetBool("Moving", true); };
    Frames(1);
    EXPECT_EQ(driver.SeenInLateUpdate.back(), "Walk");

    // Walk has no transition to Attack of its own; the any-state transition takes it there.
    driver.OnUpdate = [](Animator& a) { a.SetTrigger("Hit"); };
    Frames(1);
    EXPECT_EQ(driver.SeenInLateUpdate.back(), "Attack");
    // Without this the driver would set the trigger again each frame and Attack would be asked for
    // anew.
    driver.OnUpdate = nullptr;
    EXPECT_FALSE(animator->GetBool("Hit")) << "the transition used the trigger up";

    // Attack lasts 0.8 s and then returns to Idle on its own.
    Frames(8);
    // Moving is still true, so Idle is seen here just as Attack ends; a further frame would lead
    // on to Walk.
    EXPECT_EQ(driver.SeenInLateUpdate.back(), "Idle");
}

// The expected value is 0.4 s times time scale, animator speed and AttackSpeed, divided by the
// length of 0.8 s. An AttackSpeed of 1.6 gives 0.4 * 1.6 / 0.8 = 0.8. Every case stays below 1, so
// Attack does not reach its exit during the measurement.
TEST_F(AnimatorTest, NormalizedTimeRunsOnScaledTimeTimesTheSpeeds) {
    struct Case {
        const char* Name;
        std::function<void(Animator&)> Setup;
        float Expected; // normalised time of Attack after 0.4 s of real time
    };
    const Case cases[] = {
        {"plain", [](Animator&) {}, 0.5f},
        {"speed 0 freezes", [](Animator& a) { a.SetSpeed(0.0f); }, 0.0f},
        {"half speed", [](Animator& a) { a.SetSpeed(0.5f); }, 0.25f},
        {"speed parameter", [](Animator& a) { a.SetFloat("AttackSpeed", 1.6f); }, 0.8f},
        {"time scale 0", [](Animator&) { Engine::Time::SetTimeScale(0.0f); }, 0.0f},
        {"time scale 0.5", [](Animator&) { Engine::Time::SetTimeScale(0.5f); }, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rebind puts the parameters back to their defaults, while speed and time scale are reset
        // separately. If AttackSpeed stayed at 1.6, the later case with time scale 0.5 would read
        // 0.4 instead of 0.25.
        animator->Rebind();
        animator->SetSpeed(1.0f);
        Engine::Time::SetTimeScale(1.0f);
        c.Setup(*animator);
        animator->Play("Attack", 0, 0.0f);
        Frames(4);
        EXPECT_TRUE(State().IsName("Attack"));
        EXPECT_NEAR(State().NormalizedTime, c.Expected, 1e-4f);
    }
}

TEST_F(AnimatorTest, PlayJumpsToAStateByShortNameOrFullPathAtANormalizedTime) {
    // Starts the state at its very end. The full path is the layer name, a dot and the state name,
    // and both spellings identify the same state with different hashes.
    animator->Play("Base Layer.death", 0, 1.0f);
    Engine::AnimatorStateInfo info = State();
    EXPECT_TRUE(info.IsName("death"));
    EXPECT_TRUE(info.IsName("Base Layer.death"));
    EXPECT_EQ(info.FullPathHash, Animator::StringToHash("Base Layer.death"));
    EXPECT_EQ(info.ShortNameHash, Animator::StringToHash("death"));
    EXPECT_FLOAT_EQ(info.NormalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(info.Length, 1.5f);

    Frames(3);
    // Three frames add 0.3 / 1.5 = 0.2, so the time is about 1.2; it is neither clamped nor
    // wrapped.
    EXPECT_GT(State().NormalizedTime, 1.0f) << "time goes on past the end of a non-looping state";
    EXPECT_TRUE(State().IsName("death")) << "no transition leaves it";

    animator->Play("Walk", -1, 0.25f);
    Frames(1);
    const float walked = State().NormalizedTime;
    animator->Play("Walk");
    EXPECT_FLOAT_EQ(State().NormalizedTime, walked) << "playing the current state again keeps its time";
    animator->Play(Animator::StringToHash("Idle"));
    EXPECT_FLOAT_EQ(State().NormalizedTime, 0.0f) << "another state starts from its beginning";
}

TEST_F(AnimatorTest, DisablingResetsTheAnimatorUnlessItKeepsItsState) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeps state" : "resets");
        animator->Rebind();
        animator->SetKeepAnimatorStateOnDisable(keep);
        // Has to follow Rebind, which would set Moving back to false.
        animator->SetBool("Moving", true);
        Frames(3);
        ASSERT_TRUE(State().IsName("Walk"));
        const float time = State().NormalizedTime;

        animator->SetEnabled(false);
        Frames(3);
        // Without keeping, disabling loses both the state and the parameters, so the animator is
        // back in Idle with Moving false. With keeping, both stay as they were.
        EXPECT_EQ(State().IsName("Walk"), keep);
        EXPECT_EQ(animator->GetBool("Moving"), keep);
        if (keep) {
            EXPECT_FLOAT_EQ(State().NormalizedTime, time) << "a disabled animator does not advance";
        }

        animator->SetEnabled(true);
        Frames(1);
        // After a reset Moving is false, so nothing leads out of Idle again; a kept state simply
        // goes on walking.
        EXPECT_EQ(State().IsName("Walk"), keep);
    }
}

TEST_F(AnimatorTest, PoseCallbackPosesTheObjectAndAZeroUpdateReappliesIt) {
    Frames(5);
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 0.25f, 1e-4f) << "0.5 s into a 2 s loop";
    // 21 frames in all make 2.1 s, or 1.05 lengths. The callback receives the fraction within the
    // current loop, 0.05, not the running total.
    Frames(16);
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 0.05f, 1e-4f) << "wrapped into the second loop";

    animator->SetSpeed(0.0f);
    animator->Play("Idle", 0, 0.5f);
    // Moves the object well away from the pose, so a height of 0.5 can only come from the callback
    // being run again.
    object->GetTransform().SetLocalPosition({0, 9, 0});
    // Applies the pose for the current time without advancing it, so a Play takes visible effect
    // without waiting for a frame.
    animator->Update(0.0f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(State().NormalizedTime, 0.5f);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsItAfresh) {
    animator->SetBool("Moving", true);
    Frames(2);
    Engine::AnimatorControllerDescription shielded;
    shielded.Name = "Shielded";
    shielded.Parameters = {{"Moving", AnimatorParameterType::Bool}};
    shielded.States = {{.Name = "Guard", .Length = 1.0f, .Loop = true}, {.Name = "Shove", .Length = 1.0f}};
    // Guard is current as soon as the controller is set, with no frame in between.
    shielded.DefaultState = "Guard";
    animator->SetController(AnimatorController::Create(shielded));
    EXPECT_TRUE(State().IsName("Guard"));
    // Both controllers have a parameter called Moving, yet its old value of true is not carried
    // over.
    EXPECT_FALSE(animator->GetBool("Moving"));
    // These states name no clip, but each of them still counts as one.
    ASSERT_EQ(animator->AnimationClips().size(), 2u);

    animator->SetController(ZombieController());
    const auto clips = animator->AnimationClips();
    ASSERT_EQ(clips.size(), 4u);
    // Clips follow the order of the states and use the clip name where one is given, so the third
    // is "zombie_attack" and not "Attack".
    EXPECT_EQ(clips[2].Name, "zombie_attack");
    EXPECT_FLOAT_EQ(clips[2].Length, 0.8f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceByNameAndChangeNothing) {
    // Collects the log for the rest of the test, so the errors provoked on purpose can be searched
    // and counted.
    Engine::CaptureLogScope log;
    animator->Play("Dance", 0, 0.0f);
    // The same mistake a second time adds no message: six bad calls give five errors.
    animator->Play("Dance", 0, 0.0f);
    animator->SetBool("Flying", true);
    // The name exists but its type is Bool, so this is reported differently from an unknown name,
    // and Moving keeps its value.
    animator->SetFloat("Moving", 2.0f);
    animator->Play("Walk", 3, 0.0f);
    // A value that is not finite is refused and the parameter stays at 1; otherwise it would spoil
    // the state's time through the speed.
    animator->SetFloat("AttackSpeed", std::nanf(""));

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Zombie' (Animator): state 'Dance' does not exist"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "parameter 'Flying' does not exist"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "parameter 'Moving' is a Bool, not a Float"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no layer 3"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'AttackSpeed' is not finite"));
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 5u) << "each problem once";
    EXPECT_TRUE(State().IsName("Idle"));
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Hunger"), 3);

    // Without a controller nothing plays and nothing breaks.
    animator->SetController(nullptr);
    animator->Play("Idle");
    Frames(2);
    // With no controller there is no current state, and its name hash reads as 0.
    EXPECT_EQ(State().ShortNameHash, 0);
}

TEST_F(AnimatorTest, BrokenControllersAreRefusedWithTheirName) {
    using Description = Engine::AnimatorControllerDescription;
    // Each case pairs part of the expected message with a change that makes a valid description
    // invalid.
    struct Case {
        const char* Expected;
        std::function<void(Description&)> Break;
    };
    const Case cases[] = {
        {"has no states", [](Description& d) { d.States.clear(); }},
        {"state 'Walk' is defined twice", [](Description& d) { d.States.push_back({.Name = "Walk"}); }},
        {"state 'Idle' needs a positive length", [](Description& d) { d.States[0].Length = 0.0f; }},
        {"target state 'Run' does not exist",
         [](Description& d) { d.Transitions.push_back({.From = "Idle", .To = "Run", .HasExitTime = true}); }},
        {"neither conditions nor an exit time", [](Description& d) { d.Transitions.push_back({.To = "Idle"}); }},
        {"tests parameter 'Eating', which does not exist",
         [](Description& d) {
             d.Transitions.push_back({.To = "Idle", .Conditions = {{AnimatorConditionMode::If, "Eating"}}});
         }},
        {"cannot test Float parameter 'Speed' that way",
         [](Description& d) {
             // The parameter is added first, so the refusal concerns testing a Float like a Bool
             // and not a missing name.
             d.Parameters.push_back({"Speed", AnimatorParameterType::Float});
             d.Transitions.push_back({.To = "Idle", .Conditions = {{AnimatorConditionMode::If, "Speed"}}});
         }},
        {"names 'Moving' as its speed", [](Description& d) { d.States[1].SpeedParameter = "Moving"; }},
        {"default state 'Sleep' does not exist", [](Description& d) { d.DefaultState = "Sleep"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Built anew for each case, so one case's damage cannot cause the next one's error.
        Description d;
        d.Name = "Broken";
        d.Parameters = {{"Moving", AnimatorParameterType::Bool}};
        d.States = {{.Name = "Idle"}, {.Name = "Walk"}};
        c.Break(d);
        try {
            AnimatorController::Create(d);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::InvalidDataError& error) {
            const std::string message = error.what();
            // rfind from position 0 can match only at the start, so the message has to begin with
            // the controller's name.
            EXPECT_EQ(message.rfind("Animator controller 'Broken': ", 0), 0u) << message;
            EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
        }
    }
}

} // namespace
