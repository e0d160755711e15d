/*
 * Pins down when the garden prompts may open. The first fixture calls the static CanPresent rules
 * with hand-made saves and a chosen current window, in a scene loaded without presenters. The
 * second runs the presenters in a full scene, where progress comes from the save tree, wave
 * signals and the finished tutorial, and stepping the scene lets a due prompt open. Both share the
 * condition that the HUD window itself is current, which is also what keeps prompts from stacking.
 * Wave indices count from zero, so index 9 is the tenth wave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/UI/Windows/PromptTestScene.h"

namespace {

using namespace PromptTests;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
namespace Windows = Runtime::UI::Windows;
using Runtime::Enemy::Spawning::WaveLoopPhase;
using Runtime::Tutorial::CommunityChannelPresenter;
using Runtime::Tutorial::GardenGoalPresenter;
using Runtime::Tutorial::GardenRatingPresenter;

// The windows a presenter may find current: none, the HUD, one built on the HUD, a work window.
enum class Current { None, Hud, HudSubclass, Work };

// Tests the rules as plain functions of a save and a window. The scene is there to supply real
// window objects, since the rules tell the HUD from a window derived from it.
class PresenterRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Load, which is when the scene is put together.
        s.WithPresenters = false;
        s.Load();
    }
    const Windows::IWindow* Window(Current current) const {
        switch (current) {
        case Current::None: return nullptr;
        case Current::Hud: return s.hud;
        case Current::HudSubclass: return s.overlay;
        case Current::Work: return s.work;
        }
        // Reached only by a value outside the enum, which then counts as no window.
        return nullptr;
    }
    // A save with a run state the test shapes; none when told.
    static PlayerSaves::PlayerSaveData Save(std::function<void(PlayerSaves::RunStateSaveData&)> shape,
                                            bool runState = true) {
        PlayerSaves::PlayerSaveData data;
        // Without a run state the shape is not called, so table rows of that kind may carry any
        // shape.
        if (!runState) {
            data.RunState.reset();
            return data;
        }
        // Starts from a default run state, so a shape needs to name only the flags that differ
        // from a fresh run.
        data.RunState.emplace();
        if (shape) shape(*data.RunState);
        return data;
    }
    PromptScene s;
};

// A missing run state passes exactly where a fresh one does: over the HUD, but not over a work
// window or no window. A missing save is refused even over the HUD.
TEST_F(PresenterRulesTest, TheGoalWaitsForTheHudWindowItselfAndTreatsAMissingRunStateAsAFreshRun) {
    struct Case {
        const char* Name;
        bool HasSave;
        bool RunState;
        std::function<void(PlayerSaves::RunStateSaveData&)> Shape;
        Current Window;
        bool Expected;
    };
    const auto none = [](PlayerSaves::RunStateSaveData&) {};
    const Case cases[] = {
        {"no save", false, true, none, Current::Hud, false},
        {"no run state over the HUD", true, false, none, Current::Hud, true},
        {"no run state over a work window", true, false, none, Current::Work, false},
        {"no run state, no window", true, false, none, Current::None, false},
        {"fresh over the HUD", true, true, none, Current::Hud, true},
        {"already acknowledged", true, true, [](auto& r) { r.GardenGoalAcknowledged = true; }, Current::Hud, false},
        {"game over", true, true, [](auto& r) { r.IsGameOver = true; }, Current::Hud, false},
        {"over a work window", true, true, none, Current::Work, false},
        {"over a subclass of the HUD window", true, true, none, Current::HudSubclass, false},
        {"no current window", true, true, none, Current::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const PlayerSaves::PlayerSaveData data = Save(c.Shape, c.RunState);
        // A row without a save still builds one, but the rule is given null instead.
        EXPECT_EQ(GardenGoalPresenter::CanPresent(c.HasSave ? &data : nullptr, Window(c.Window)), c.Expected);
    }
}

// The two prompts take turns and are never both due. A claimed shovel alone calls for the
// introduction; claimed and acknowledged, it calls for the rating. Acknowledged without the claim
// gives neither, so the rating checks both flags.
TEST_F(PresenterRulesTest, TheRatingAndTheShovelIntroductionFollowTheShovel) {
    struct Case {
        const char* Name;
        bool HasSave;
        bool RunState;
        std::function<void(PlayerSaves::RunStateSaveData&)> Shape;
        Current Window;
        bool Rating;
        bool Shovel;
    };
    const auto claimed = [](PlayerSaves::RunStateSaveData& r) { r.ShovelClaimed = true; };
    const auto introduced = [](PlayerSaves::RunStateSaveData& r) {
        r.ShovelClaimed = true;
        r.ShovelIntroAcknowledged = true;
    };
    const Case cases[] = {
        {"no save", false, true, introduced, Current::Hud, false, false},
        {"no run state", true, false, introduced, Current::Hud, false, false},
        {"nothing claimed", true, true, [](auto&) {}, Current::Hud, false, false},
        {"claimed, not introduced", true, true, claimed, Current::Hud, false, true},
        {"introduced", true, true, introduced, Current::Hud, true, false},
        {"introduced without the claim", true, true, [](auto& r) { r.ShovelIntroAcknowledged = true; }, Current::Hud,
         false, false},
        {"rating already shown", true, true,
         [&](auto& r) {
             // Starts from a state that would show the rating and adds one flag, so the refusal is
             // down to that flag.
             introduced(r);
             r.RatingPromptShown = true;
         },
         Current::Hud, false, false},
        {"game over after the introduction", true, true,
         [&](auto& r) {
             introduced(r);
             r.IsGameOver = true;
         },
         Current::Hud, false, false},
        {"game over after the claim", true, true,
         [&](auto& r) {
             // Here the introduction would be due, so this row shows that a game over stops it as
             // well.
             claimed(r);
             r.IsGameOver = true;
         },
         Current::Hud, false, false},
        {"introduced, over a subclass of the HUD window", true, true, introduced, Current::HudSubclass, false, false},
        {"claimed, over a subclass of the HUD window", true, true, claimed, Current::HudSubclass, false, false},
        {"introduced, over a work window", true, true, introduced, Current::Work, false, false},
        {"claimed, no window", true, true, claimed, Current::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const PlayerSaves::PlayerSaveData data = Save(c.Shape, c.RunState);
        const PlayerSaves::PlayerSaveData* save = c.HasSave ? &data : nullptr;
        // Both rules read the same save and window, which lets one row show which prompt gives way
        // to the other.
        EXPECT_EQ(GardenRatingPresenter::CanPresent(save, Window(c.Window)), c.Rating);
        EXPECT_EQ(Windows::ShovelIntroWindow::CanPresent(save, Window(c.Window)), c.Shovel);
    }
}

// Works through the rules by precedence: first the refusals nothing can lift, then a save without
// wave state, then the saved index and phase.
TEST_F(PresenterRulesTest, TheCommunityWaitsForTheTenthWaveToBeOver) {
    // Rule 1: never, whatever the waves say.
    struct Refusal {
        const char* Name;
        bool HasSave;
        bool RunState;
        std::function<void(PlayerSaves::RunStateSaveData&)> Shape;
        Current Window;
    };
    const auto none = [](PlayerSaves::RunStateSaveData&) {};
    const Refusal refusals[] = {
        {"no save", false, true, none, Current::Hud},
        {"no run state", true, false, none, Current::Hud},
        {"already shown", true, true, [](auto& r) { r.CommunityPromptShown = true; }, Current::Hud},
        {"no current window", true, true, none, Current::None},
        {"a subclass of the HUD window", true, true, none, Current::HudSubclass},
        {"a work window", true, true, none, Current::Work},
        {"game over", true, true, [](auto& r) { r.IsGameOver = true; }, Current::Hud},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.Name);
        PlayerSaves::PlayerSaveData data = Save(c.Shape, c.RunState);
        // The waves speak for the prompt in every refusal: index 12 is well past the tenth wave,
        // and a completion in the scene is tried too. What remains to refuse it is the named
        // reason. The section is written without being created, so this relies on a default save
        // already having one.
        data.WaveDirector->HasState = true;
        data.WaveDirector->CurrentWaveIndex = 12;
        for (const bool completed : {false, true})
            EXPECT_FALSE(
                CommunityChannelPresenter::CanPresent(c.HasSave ? &data : nullptr, Window(c.Window), completed));
    }

    // Rule 2: without wave state only a wave completed in this scene counts.
    for (const bool section : {false, true}) {
        SCOPED_TRACE(section ? "a section without state" : "no wave section");
        PlayerSaves::PlayerSaveData data = Save(nullptr);
        if (section) {
            data.WaveDirector->HasState = false;
            // Index 12 would be enough if HasState were true. The refusal below shows that the
            // index is not read without it.
            data.WaveDirector->CurrentWaveIndex = 12;
        } else {
            data.WaveDirector.reset();
        }
        EXPECT_FALSE(CommunityChannelPresenter::CanPresent(&data, s.hud, false));
        EXPECT_TRUE(CommunityChannelPresenter::CanPresent(&data, s.hud, true));
    }

    // Rules 3 to 5 at the indices around the tenth wave, in every phase.
    const WaveLoopPhase phases[] = {
        WaveLoopPhase::None,           WaveLoopPhase::WaitingForStart, WaveLoopPhase::CountdownToWave,
        WaveLoopPhase::WaveInProgress, WaveLoopPhase::PostWaveCleanup, WaveLoopPhase::Completed};
    // Index 9 is the tenth wave itself, so it counts only once fighting is over, in
    // PostWaveCleanup or Completed. From index 10 on the tenth wave lies behind and the phase no
    // longer matters, while at index 8 no phase is enough.
    struct Expectation {
        int Index;
        // Without a completion in this scene, by phase in the order above.
        bool ByPhase[6];
    };
    const Expectation expectations[] = {
        {8, {false, false, false, false, false, false}},
        {9, {false, false, false, false, true, true}},
        {10, {true, true, true, true, true, true}},
        {12, {true, true, true, true, true, true}},
    };
    for (const Expectation& e : expectations) {
        // The 6 has to match both the phases array and ByPhase, which are read with the same
        // position.
        for (int p = 0; p < 6; ++p) {
            SCOPED_TRACE("index " + std::to_string(e.Index) + ", phase " + std::to_string(static_cast<int>(phases[p])));
            PlayerSaves::PlayerSaveData data = Save(nullptr);
            data.WaveDirector->HasState = true;
            data.WaveDirector->CurrentWaveIndex = e.Index;
            // The save keeps the phase as a plain int, hence the cast.
            data.WaveDirector->Phase = static_cast<int>(phases[p]);
            EXPECT_EQ(CommunityChannelPresenter::CanPresent(&data, s.hud, false), e.ByPhase[p]);
            // A completion in this scene overrides the saved position, even at index 8.
            EXPECT_TRUE(CommunityChannelPresenter::CanPresent(&data, s.hud, true));
        }
    }
}

// The presenters in play: a scene with all four prompts over the HUD window.
class PresenterTest : public ::testing::Test {
protected:
    // Runs one step with nothing due, so a test starts from a known point: the HUD current and no
    // prompt open.
    void Start() {
        s.Load();
        s.Step();
        ASSERT_EQ(s.Current(), s.hud);
    }
    // Lets the opening end and closes the prompt through its button.
    void Dismiss(Windows::GardenPromptWindow* window) {
        ASSERT_EQ(s.Current(), window);
        s.Wait(0.5f);
        // Each prompt closes through a button of its own. The last branch takes whatever is left
        // to be the community prompt, so a further prompt needs its own branch here.
        if (window == s.goal)
            s.goal->ContinueButton->Press();
        else if (window == s.shovel)
            s.shovel->ContinueButton->Press();
        else if (window == s.rating)
            s.rating->SkipButton->Press();
        else
            s.community->LaterButton->Press();
        ASSERT_EQ(s.Current(), s.hud);
    }
    // Publishes the signal alone. The saved wave index and phase stay as they are, and a test that
    // needs them to agree sets them itself.
    void CompleteWave(int index) {
        Runtime::GameSignals::WaveCompletedSignal signal;
        signal.WaveIndex = index;
        s.signals.Publish(signal);
    }
    PromptScene s;
};

TEST_F(PresenterTest, AWaveCompletedFromTheTenthOnOpensTheCommunityPrompt) {
    Start();
    s.saves.Tree.WaveDirector->HasState = true;
    s.saves.Tree.WaveDirector->CurrentWaveIndex = 9;
    // Index 9 still in progress is not enough by the saved rule, so the prompt below can open only
    // because of the signal.
    s.saves.Tree.WaveDirector->Phase = static_cast<int>(WaveLoopPhase::WaveInProgress);
    CompleteWave(8);
    s.Step(3);
    EXPECT_FALSE(s.communityPresenter->CompletedInSession());
    EXPECT_EQ(s.Current(), s.hud) << "the ninth wave is not enough";
    CompleteWave(9);
    // Checked before any step: the presenter notes the completion while the signal is being
    // published, and the window follows on the next step.
    EXPECT_TRUE(s.communityPresenter->CompletedInSession());
    s.Step();
    EXPECT_EQ(s.Current(), s.community);
    // The save is marked as soon as the prompt opens, before the player answers it.
    EXPECT_TRUE(s.State().CommunityPromptShown);
    Dismiss(s.community);
    s.Step(3);
    EXPECT_EQ(s.Current(), s.hud) << "once";
}

// Three prompts are due together: the goal by the finished tutorial, the rating by the
// acknowledged shovel and the community by index 12. Which comes first is left open; the test asks
// that they come singly and once each.
TEST_F(PresenterTest, TwoPromptsDueInOneFrameOpenOneAfterTheOther) {
    Start();
    s.saves.Tree.WaveDirector->HasState = true;
    s.saves.Tree.WaveDirector->CurrentWaveIndex = 12;
    s.State().ShovelClaimed = true;
    s.State().ShovelIntroAcknowledged = true;
    s.CompleteFinalTutorial();
    s.Step();
    Windows::IWindow* first = s.Current();
    ASSERT_NE(first, s.hud);
    std::vector<Windows::IWindow*> shown{first};
    // Rounds 0 and 1 close a prompt and add the one that follows, bringing the list to three.
    // Round 2 closes the third and should find the HUD; a prompt that came back would make the
    // list four long.
    for (int round = 0; round < 3; ++round) {
        auto* open = dynamic_cast<Windows::GardenPromptWindow*>(s.Current());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(s.Current(), shown.back());
        s.Step(5);
        EXPECT_EQ(s.Current(), open) << "no prompt stacks on another";
        Dismiss(open);
        s.Step();
        if (s.Current() == s.hud) break;
        shown.push_back(s.Current());
    }
    EXPECT_EQ(shown.size(), 3u) << "goal, rating and community, each once";
    for (Windows::IWindow* prompt : {static_cast<Windows::IWindow*>(s.goal), static_cast<Windows::IWindow*>(s.rating),
                                     static_cast<Windows::IWindow*>(s.community)})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), prompt), 1);
    s.Step(3);
    EXPECT_EQ(s.Current(), s.hud);
}

TEST_F(PresenterTest, TheGoalWaitsBehindAWorkWindowAndWithoutItsQuest) {
    Start();
    s.Open(s.work);
    // The tutorial ends while a work window is current. The goal must remember that it is due and
    // open once the HUD returns, without a second completion.
    s.CompleteFinalTutorial();
    s.Step(5);
    EXPECT_EQ(s.Current(), s.work);
    EXPECT_FALSE(s.goal->IsOpen());
    s.Open(s.overlay);
    s.Step(2);
    EXPECT_EQ(s.Current(), s.overlay) << "only the HUD window itself";
    s.Open(s.hud);
    s.Step();
    EXPECT_EQ(s.Current(), s.goal);
    Dismiss(s.goal);
    // Unlike the community prompt's mark, this one is checked after the button was pressed.
    EXPECT_TRUE(s.State().GardenGoalAcknowledged);
    s.Step(3);
    EXPECT_EQ(s.Current(), s.hud);

    // The final tutorial unset (as the game stands until it is authored): the goal waits.
    PromptScene unset;
    // Cleared through the hook before waking, so the presenter never starts with a tutorial to
    // wait for. Completing it afterwards must then change nothing.
    unset.BeforeWaking = [](PromptScene& p) { p.goalPresenter->FinalTutorial = nullptr; };
    unset.Load();
    unset.CompleteFinalTutorial();
    unset.Step(5);
    EXPECT_EQ(unset.Current(), unset.hud);
}

// Each prompt is given its reason to open, so the game over alone holds them back: the tutorial
// for the goal, index 12 and a signal for the community, the claim for the introduction.
TEST_F(PresenterTest, AfterAGameOverNoPromptOpens) {
    Start();
    s.State().IsGameOver = true;
    s.State().ShovelClaimed = true;
    s.saves.Tree.WaveDirector->HasState = true;
    s.saves.Tree.WaveDirector->CurrentWaveIndex = 12;
    s.CompleteFinalTutorial();
    CompleteWave(10);
    s.Step(5);
    EXPECT_EQ(s.Current(), s.hud);
    EXPECT_FALSE(s.shovel->TryPresent());
    // Moves the save from the introduction's condition to the rating's, so the second wait covers
    // the fourth prompt.
    s.State().ShovelIntroAcknowledged = true;
    s.Step(5);
    EXPECT_EQ(s.Current(), s.hud);
}

TEST_F(PresenterTest, TheShovelQuestOpensTheIntroductionWhichTheRatingFollows) {
    Start();
    // Calls go through the interface, so the test relies on no more than a caller of TryPresent
    // can see.
    Windows::IShovelIntroPrompt& intro = *s.shovel;
    EXPECT_FALSE(intro.TryPresent()) << "no shovel yet";
    s.State().ShovelClaimed = true;
    s.Open(s.work);
    EXPECT_FALSE(intro.TryPresent()) << "only over the HUD window";
    s.Open(s.hud);
    EXPECT_TRUE(intro.TryPresent());
    EXPECT_EQ(s.Current(), s.shovel);
    // The claim is saved but not yet acknowledged, so the rating's own rule fails, besides the HUD
    // not being current.
    s.Step(3);
    EXPECT_EQ(s.Current(), s.shovel) << "the rating waits for the introduction";
    Dismiss(s.shovel);
    EXPECT_TRUE(s.State().ShovelIntroAcknowledged);
    // Dismissing the introduction acknowledged it, which meets the rating's last condition, and
    // one step is enough to open it.
    s.Step();
    EXPECT_EQ(s.Current(), s.rating);
    EXPECT_FALSE(intro.TryPresent()) << "acknowledged";
}

} // namespace
