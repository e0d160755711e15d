/*
 * Checks the prompts from opening to closing: the fade on real time, the input held back until it
 * ends, the flags and checkpoints written to the save, and the pause, control lock and cursor
 * given back. Most tests use a scene without presenters, open a prompt directly, wait past its
 * opening and press its buttons. The last test builds scenes with presenters and takes out one
 * closing button at a time. Waiting matters throughout, because a press during the opening is
 * ignored and the steps after it would then fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Windows/PromptTestScene.h"

namespace {

using namespace PromptTests;
namespace Windows = Runtime::UI::Windows;

// Window is a function rather than a pointer because the prompts do not exist until a scene is
// loaded. Duration is the expected length of the opening in seconds.
struct PromptCase {
    const char* Name;
    std::function<Windows::GardenPromptWindow*(PromptScene&)> Window;
    float Duration;
};

// Later tests pick entries by index, 0 for the goal up to 3 for the community, so the order must
// not change.
const PromptCase Prompts[] = {
    {"goal", [](PromptScene& s) -> Windows::GardenPromptWindow* { return s.goal; }, 0.4f},
    {"shovel", [](PromptScene& s) -> Windows::GardenPromptWindow* { return s.shovel; }, 0.4f},
    {"rating", [](PromptScene& s) -> Windows::GardenPromptWindow* { return s.rating; }, 0.35f},
    {"community", [](PromptScene& s) -> Windows::GardenPromptWindow* { return s.community; }, 0.3f},
};

// A button of the prompt that closes it, pressed as a tap would.
Engine::UI::Button* Closer(PromptScene& s, Windows::GardenPromptWindow* window) {
    // The rating is closed by Skip, which belongs to its first page, so use this before a star has
    // been taken. Any window not matched here is treated as the community prompt.
    if (window == s.goal) return s.goal->ContinueButton;
    if (window == s.shovel) return s.shovel->ContinueButton;
    if (window == s.rating) return s.rating->SkipButton;
    return s.community->LaterButton;
}

// Leaves the presenters out, so a prompt opens only when a test opens it.
class PromptWindowTest : public ::testing::Test {
protected:
    void SetUp() override { s.WithPresenters = false; }
    // A failed ASSERT here ends this helper and not the test that called it, so the test would
    // still run on.
    void Start() {
        s.Load();
        ASSERT_EQ(s.Current(), s.hud);
    }
    PromptScene s;
};

TEST_F(PromptWindowTest, EachPromptFadesAndGrowsInOnRealTimeWhileTheGameStandsStill) {
    Start();
    for (const PromptCase& c : Prompts) {
        SCOPED_TRACE(c.Name);
        Windows::GardenPromptWindow* window = c.Window(s);
        EXPECT_FLOAT_EQ(window->OpeningSeconds(), c.Duration);
        s.Open(window);
        ASSERT_TRUE(window->IsOpen());
        // With the scaled time at zero, the progress checked below can only come from unscaled
        // time.
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "the simulation pause stops the scaled time";
        EXPECT_TRUE(window->Scopes().HoldsPause());
        EXPECT_TRUE(window->Scopes().HoldsControlLock());
        EXPECT_TRUE(window->Scopes().HoldsCursor());
        EXPECT_TRUE(s.clock.IsPaused());
        // The last sibling is drawn over the others. The goal is not created last on the canvas,
        // so opening it has to move it there.
        EXPECT_EQ(window->GetTransform().SiblingIndex(), window->GetTransform().Parent()->ChildCount() - 1)
            << "drawn in front";
        EXPECT_FLOAT_EQ(window->CanvasGroup->Alpha(), 0.0f);
        EXPECT_FLOAT_EQ(window->Content->LocalScale().x, 0.96f);

        // Ten steps of a twentieth are half the opening; for 0.4 s that is 10 * 0.02 = 0.2 s. With
        // t = 0.5 the eased value is 1 - 0.125 = 0.875, and the scale is 0.96 + 0.035 = 0.995.
        s.Step(10, c.Duration / 20.0f);
        EXPECT_NEAR(window->CanvasGroup->Alpha(), 0.875f, 1e-4f) << "a = 1 - (1 - t)^3 at t = 0.5";
        EXPECT_NEAR(window->Content->LocalScale().x, 0.96f + 0.04f * 0.875f, 1e-4f);
        EXPECT_NEAR(window->Content->LocalScale().z, 0.96f + 0.04f * 0.875f, 1e-4f);
        EXPECT_FALSE(window->AcceptsInput());
        // The press has to be lost and not kept for later, as the prompt must still be open after
        // the remaining steps.
        Closer(s, window)->Press();
        EXPECT_EQ(s.Current(), window) << "a press during the opening does nothing";

        // Eleven more steps make 21 twentieths, one beyond the end, so rounding in the summed
        // frame times cannot leave the opening just short.
        s.Step(11, c.Duration / 20.0f);
        EXPECT_FLOAT_EQ(window->CanvasGroup->Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(window->Content->LocalScale().y, 1.0f);
        EXPECT_TRUE(window->AcceptsInput());
        Closer(s, window)->Press();
        EXPECT_EQ(s.Current(), s.hud);
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(window->Scopes().HoldsPause());
        EXPECT_FALSE(window->Scopes().HoldsControlLock());
        EXPECT_FALSE(window->Scopes().HoldsCursor());
        // The next pass opens another prompt in the same scene, so the pause and the time scale
        // have to be fully back by here.
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(s.clock.IsPaused());
    }
}

// Without a canvas group the prompt still becomes usable by its own state once the opening ends.
TEST_F(PromptWindowTest, AStarIsTakenOnlyOnceTheOpeningHasEndedWithOrWithoutACanvasGroup) {
    // Each pass loads a scene of its own, because the canvas group can be taken out only before
    // the scene wakes. The fixture's scene stays unloaded.
    for (const bool group : {true, false}) {
        SCOPED_TRACE(group ? "with a canvas group" : "without one");
        PromptScene scene;
        scene.WithPresenters = false;
        if (!group) scene.BeforeWaking = [](PromptScene& p) { p.rating->CanvasGroup = nullptr; };
        scene.Load();
        scene.Open(scene.rating);
        // The rating opens in 0.35 s, so 0.34 s is one frame of 0.01 s before the end.
        scene.Wait(0.34f);
        scene.rating->Stars[2]->Press();
        // Calling the method directly shows that the window itself refuses the rating, not just
        // the button.
        scene.rating->ChooseRating(3);
        EXPECT_EQ(scene.rating->SelectedRating, 0) << "ignored at 0.34 s";
        EXPECT_TRUE(scene.rating->RatingPage->ActiveSelf());
        // Brings the total to 0.36 s, just past the end of the opening.
        scene.Wait(0.02f);
        scene.rating->Stars[2]->Press();
        EXPECT_EQ(scene.rating->SelectedRating, 3) << "taken at 0.36 s";
        EXPECT_TRUE(scene.rating->EmailPage->ActiveSelf());
        scene.rating->EmailCloseButton->Press();
        EXPECT_EQ(scene.Current(), scene.hud);
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    }
}

// Rating and community set their flag and ask for a checkpoint as soon as they open. Goal and
// shovel do both on Continue, so one that is closed some other way does not count as acknowledged.
TEST_F(PromptWindowTest, RatingAndCommunityCountAsShownOnOpeningGoalAndShovelOnlyOnContinue) {
    using RunState = Infrastructure::Services::PlayerSaves::RunStateSaveData;
    struct Case {
        const char* Name;
        std::function<Windows::GardenPromptWindow*(PromptScene&)> Window;
        // A pointer to a member, so that one loop can check a different flag of the run state for
        // each prompt.
        bool RunState::*Flag;
        bool ShownOnOpening;
    };
    const Case cases[] = {
        {"goal", Prompts[0].Window, &RunState::GardenGoalAcknowledged, false},
        {"shovel", Prompts[1].Window, &RunState::ShovelIntroAcknowledged, false},
        {"rating", Prompts[2].Window, &RunState::RatingPromptShown, true},
        {"community", Prompts[3].Window, &RunState::CommunityPromptShown, true},
    };
    Start();
    for (const Case& c : cases) {
        for (const bool withRunState : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (withRunState ? "" : ", a save without run state"));
            // Clears the flags of the pass before. In the second round the save has no run state
            // at all, and the prompt has to create one to hold its flag.
            s.saves.Tree.RunState.reset();
            if (withRunState) s.saves.Tree.RunState.emplace();
            s.requests.Checkpoints = 0;
            Windows::GardenPromptWindow* window = c.Window(s);

            s.Open(window);
            // Rating and community must have created the run state by now, while goal and shovel
            // may still have none.
            ASSERT_TRUE(s.saves.Tree.RunState.has_value() || !c.ShownOnOpening);
            // The first operand keeps an empty optional from being read. A missing run state
            // counts as not shown, which is what goal and shovel expect here.
            EXPECT_EQ(s.saves.Tree.RunState && (*s.saves.Tree.RunState).*c.Flag, c.ShownOnOpening);
            EXPECT_EQ(s.requests.Checkpoints, c.ShownOnOpening ? 1 : 0);
            // Longer than the longest opening, 0.4 s, so the same wait serves all four prompts.
            s.Wait(0.5f);
            Closer(s, window)->Press();
            ASSERT_EQ(s.Current(), s.hud);
            ASSERT_TRUE(s.saves.Tree.RunState.has_value());
            EXPECT_TRUE((*s.saves.Tree.RunState).*c.Flag);
            EXPECT_EQ(s.requests.Checkpoints, 1) << "one checkpoint when the flag is set";

            // Shown again (as a test may): the flag is already set, so no further checkpoint.
            s.Open(window);
            s.Wait(0.5f);
            Closer(s, window)->Press();
            // Goal and shovel ask for a checkpoint on every Continue, so the second showing brings
            // them to 2. Rating and community find their flag set on opening and stay at 1.
            EXPECT_EQ(s.requests.Checkpoints, c.ShownOnOpening ? 1 : 2);
        }
    }
}

// Ratings 1 to 3 lead to the mail page, 4 and 5 to the store page. The first valid rating counts
// and later ones are ignored.
TEST_F(PromptWindowTest, TheRatingLeadsToTheMailUpToThreeStarsAndToTheStoreFromFour) {
    struct Case {
        const char* Name;
        // Passed to ChooseRating in this order. With {0, 6, 2} the first two lie outside 1 to 5
        // and are dropped, so 2 is taken.
        std::vector<int> Stars;
        int Rating;
        bool Email;
    };
    const Case cases[] = {
        {"one star", {1}, 1, true},
        {"three stars, then another", {3, 5}, 3, true},
        {"four stars", {4}, 4, false},
        {"five stars, then one", {5, 1}, 5, false},
        {"no rating past the scale", {0, 6, 2}, 2, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        s.Open(s.rating);
        // The window is reused for all cases, so this also checks that opening it clears the
        // rating and page of the case before.
        EXPECT_EQ(s.rating->SelectedRating, 0);
        EXPECT_TRUE(s.rating->RatingPage->ActiveSelf());
        EXPECT_FALSE(s.rating->EmailPage->ActiveSelf());
        EXPECT_FALSE(s.rating->StorePage->ActiveSelf());
        EXPECT_EQ(s.rating->CopyLabel->Text(), "Скопировать почту");
        s.Wait(0.4f);
        for (int stars : c.Stars) s.rating->ChooseRating(stars);
        EXPECT_EQ(s.rating->SelectedRating, c.Rating);
        EXPECT_FALSE(s.rating->RatingPage->ActiveSelf());
        EXPECT_EQ(s.rating->EmailPage->ActiveSelf(), c.Email);
        EXPECT_EQ(s.rating->StorePage->ActiveSelf(), !c.Email);
        (c.Email ? s.rating->EmailCloseButton : s.rating->StoreCloseButton)->Press();
        EXPECT_EQ(s.Current(), s.hud);
    }
}

// Runs through a press on the wrong page, a refused copy and a copy that works, all within one
// showing of the prompt.
TEST_F(PromptWindowTest, CopyingTheAddressSaysSoOnlyWhenTheClipboardTookIt) {
    Engine::CaptureLogScope log;
    Start();
    s.Open(s.rating);
    s.Wait(0.4f);
    s.rating->CopyButton->Press();
    EXPECT_TRUE(s.clipboard.empty()) << "the copy belongs to the mail page";
    s.rating->Stars[1]->Press();
    ASSERT_TRUE(s.rating->EmailPage->ActiveSelf());

    // The clipboard handler now throws. The window has to catch that, log a warning and leave the
    // label, so that a player is not told of a copy that did not happen.
    s.refuseClipboard = true;
    s.rating->CopyButton->Press();
    EXPECT_EQ(s.rating->CopyLabel->Text(), "Скопировать почту") << "a refused copy changes nothing on screen";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "support address could not be copied"));
    EXPECT_TRUE(s.clipboard.empty());

    s.refuseClipboard = false;
    s.rating->CopyButton->Press();
    EXPECT_EQ(s.clipboard, PromptScene::Email);
    EXPECT_EQ(s.rating->CopyLabel->Text(), "Почта скопирована");
    // Two stars led to the mail page, so the store button must do nothing even when its press
    // arrives.
    s.rating->StoreButton->Press();
    EXPECT_TRUE(s.opened.empty()) << "the store link belongs to the store page";
    EXPECT_EQ(s.Current(), s.rating);

    // Shown again, it starts over on the rating page with the copy offered.
    s.Open(s.rating);
    // No close button was pressed before this second opening, so the reset has to come from
    // opening the window and not from leaving it.
    EXPECT_EQ(s.rating->CopyLabel->Text(), "Скопировать почту");
    EXPECT_TRUE(s.rating->RatingPage->ActiveSelf());
}

TEST_F(PromptWindowTest, TheStoreLinkOpensAndThePromptStays) {
    Start();
    s.Open(s.rating);
    s.Wait(0.4f);
    // Index 4 is the fifth star, which leads to the store page.
    s.rating->Stars[4]->Press();
    s.rating->StoreButton->Press();
    // Comparing the whole list also proves that the link was opened exactly once.
    EXPECT_EQ(s.opened, std::vector<std::string>{PromptScene::StoreLink});
    EXPECT_EQ(s.Current(), s.rating);
    // The prompt is still the current window after the link, so the game behind it has to stay
    // paused.
    EXPECT_TRUE(s.rating->Scopes().HoldsPause());
    s.rating->CopyButton->Press();
    EXPECT_TRUE(s.clipboard.empty()) << "the copy belongs to the mail page";
    s.rating->StoreCloseButton->Press();
    EXPECT_EQ(s.Current(), s.hud);
}

TEST_F(PromptWindowTest, JoiningKeepsTheCommunityPromptOpenLaterAndCloseReturnToTheGarden) {
    Start();
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "later");
        // Both passes share one scene, and the links of the first would otherwise be counted in
        // the second.
        s.opened.clear();
        s.Open(s.community);
        // The community prompt opens in 0.3 s: the first press comes at 0.2 s and is ignored, the
        // next ones at 0.4 s and are taken.
        s.Wait(0.2f);
        s.community->JoinButton->Press();
        EXPECT_TRUE(s.opened.empty()) << "during the opening";
        s.Wait(0.2f);
        s.community->JoinButton->Press();
        // Joining can be repeated; each press opens the link again, hence two entries below.
        s.community->JoinButton->Press();
        EXPECT_EQ(s.opened, (std::vector<std::string>{PromptScene::CommunityLink, PromptScene::CommunityLink}));
        EXPECT_EQ(s.Current(), s.community);
        EXPECT_TRUE(s.community->Scopes().HoldsPause());
        (byClose ? s.community->CloseButton : s.community->LaterButton)->Press();
        EXPECT_EQ(s.Current(), s.hud);
        EXPECT_FALSE(s.community->Scopes().HoldsPause());
    }
}

// Here no button of the prompt is used, so the scopes have to be given back by the closing and the
// disabling themselves. There is no wait either, so both happen during the opening.
TEST_F(PromptWindowTest, ClosingOrDisablingAPromptFromOutsideGivesItsScopesBack) {
    Start();
    s.Open(s.goal);
    s.Open(s.work); // the controller closes the prompt
    EXPECT_FALSE(s.goal->Scopes().HoldsPause());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    s.Open(s.community);
    // Disables the component without telling the controller, so no other window takes over and the
    // prompt has to let go of its scopes alone.
    s.community->SetEnabled(false);
    EXPECT_FALSE(s.community->Scopes().HoldsPause());
    EXPECT_FALSE(s.community->Scopes().HoldsControlLock());
    EXPECT_FALSE(s.community->Scopes().HoldsCursor());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// Uses no fixture, so WithPresenters keeps its default of true and the presenters try to open the
// prompts as well.
TEST(PromptWindowCreationTest, APromptWithoutAButtonThatClosesItSaysWhichAndNeverOpens) {
    // Window and Field make up the expected error, such as "GardenGoalWindow: ContinueButton is
    // not set". Remove takes that button out, and Prompt finds the window it belonged to.
    struct Case {
        const char* Window;
        const char* Field;
        std::function<void(PromptScene&)> Remove;
        std::function<Windows::GardenPromptWindow*(PromptScene&)> Prompt;
    };
    const Case cases[] = {
        {"GardenGoalWindow", "ContinueButton", [](PromptScene& p) { p.goal->ContinueButton = nullptr; },
         Prompts[0].Window},
        {"ShovelIntroWindow", "ContinueButton", [](PromptScene& p) { p.shovel->ContinueButton = nullptr; },
         Prompts[1].Window},
        {"GardenRatingWindow", "SkipButton", [](PromptScene& p) { p.rating->SkipButton = nullptr; }, Prompts[2].Window},
        {"GardenRatingWindow", "EmailCloseButton", [](PromptScene& p) { p.rating->EmailCloseButton = nullptr; },
         Prompts[2].Window},
        {"GardenRatingWindow", "StoreCloseButton", [](PromptScene& p) { p.rating->StoreCloseButton = nullptr; },
         Prompts[2].Window},
        {"CommunityChannelWindow", "LaterButton", [](PromptScene& p) { p.community->LaterButton = nullptr; },
         Prompts[3].Window},
        {"CommunityChannelWindow", "CloseButton", [](PromptScene& p) { p.community->CloseButton = nullptr; },
         Prompts[3].Window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Window) + "." + c.Field);
        // Opened before the scene is loaded, because the error is logged while the scene wakes.
        Engine::CaptureLogScope log;
        PromptScene s;
        s.BeforeWaking = c.Remove;
        s.Load();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string(c.Window) + ": " + c.Field + " is not set"));
        Windows::GardenPromptWindow* window = c.Prompt(s);
        EXPECT_FALSE(window->CanOpen());

        // Every presenter's conditions hold; the broken prompt stays shut, the others come in turn.
        auto& state = s.State();
        state.ShovelClaimed = true;
        s.saves.Tree.WaveDirector->HasState = true;
        s.saves.Tree.WaveDirector->CurrentWaveIndex = 12;
        // Comes after the save is prepared and needs the quest controller, which exists here
        // because the scene has presenters.
        s.CompleteFinalTutorial();
        // Each round gives the presenters one frame and then closes whatever they opened, so that
        // the next prompt can have its turn. A round in which nothing opens leaves the HUD current
        // and is skipped.
        for (int i = 0; i < 4; ++i) {
            s.Step();
            if (s.Current() != s.hud) {
                EXPECT_NE(s.Current(), window);
                // Closer needs a prompt, and the controller returns a plain window. A null result
                // means that something other than a prompt was opened.
                auto* open = dynamic_cast<Windows::GardenPromptWindow*>(s.Current());
                ASSERT_NE(open, nullptr);
                s.Wait(0.5f);
                Closer(s, open)->Press();
            }
        }
        // Build gives no presenter the shovel window, so it is asked directly. It must appear
        // unless it is the prompt whose button was taken out.
        EXPECT_EQ(s.shovel->TryPresent(), window != s.shovel);
        // Closes the shovel prompt if it came up, so that the HUD is current again and no pause is
        // left to disturb the last checks.
        if (s.Current() != s.hud) {
            s.Wait(0.5f);
            s.shovel->Continue();
        }
        // Goes past the presenters straight to the controller. A prompt that could not be closed
        // would hold the pause for good, so it must neither open nor take any scope.
        s.Open(window);
        EXPECT_FALSE(window->IsOpen()) << "even opened directly";
        EXPECT_FALSE(window->Scopes().HoldsPause());
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    }
}

} // namespace
