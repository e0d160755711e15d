/*
 * Checks the quest panel's title text and its slide and fade as a QuestController moves through a
 * two-step quest. The fixture's constructor loads a scene holding the controller, the view and an
 * initially inactive panel, and each test then advances frames of fixed length to reach a point
 * within or after an animation. Changes are made through the controller alone; the view is judged
 * by its title, alpha, position and active state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Host.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestView.h"

namespace {

using namespace Infrastructure::Services::Quests;

std::shared_ptr<QuestStepConfig> Step(const std::string& id, int required) {
    auto step = std::make_shared<QuestStepConfig>();
    step->SetName("Quests/" + id);
    step->Id = id;
    step->Title = id + " title";
    step->Description = id + " text";
    step->RequiredProgress = required;
    return step;
}

// A step of one unit shows its bare title, since a count of 0/1 would add nothing; a step of three
// units shows the count even at zero.
TEST(QuestViewText, CountsOnlyStepsOfTwoOrMoreUnits) {
    const auto once = Step("Read", 1);
    const auto thrice = Step("Gather", 3);
    EXPECT_EQ(QuestView::FormatTitle(*once, 0, 1), "Read title");
    EXPECT_EQ(QuestView::FormatTitle(*thrice, 0, 3), "Gather title (0/3)");
    EXPECT_EQ(QuestView::FormatTitle(*thrice, 1, 3), "Gather title (1/3)");
}

class QuestViewTest : public ::testing::Test {
protected:
    Engine::Host host;
    std::shared_ptr<QuestStepConfig> read = Step("Read", 1);
    std::shared_ptr<QuestStepConfig> gather = Step("Gather", 3);
    // The lambda runs during member initialization and reads read and gather, so both must stay
    // declared above it.
    std::shared_ptr<QuestConfig> quest = [this] {
        auto q = std::make_shared<QuestConfig>();
        q->SetName("Quests/Garden");
        q->Id = "Garden";
        q->Steps = {read, gather};
        return q;
    }();
    QuestController* controller = nullptr;
    QuestView* view = nullptr;
    Engine::GameObject* panel = nullptr;
    Engine::UI::TextLabel* title = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::UI::RectTransform* rect = nullptr;

    QuestViewTest() {
        host.Scenes().Register("Hud", [this](Engine::Scene& scene) {
            controller = &scene.CreateGameObject("Quests").AddComponent<QuestController>();
            controller->Quests.push_back(quest);
            auto& hud = scene.CreateGameObject("QuestPanel");
            view = &hud.AddComponent<QuestView>();
            panel = &hud.CreateChild("Panel");
            rect = &panel->AddComponent<Engine::UI::RectTransform>();
            // This is the resting place that the slides start from or return to, and the tests
            // compare against these numbers.
            rect->SetAnchoredPosition({40.0f, -120.0f});
            group = &panel->AddComponent<Engine::UI::CanvasGroup>();
            title = &panel->CreateChild("Title").AddComponent<Engine::UI::TextLabel>();
            view->TitleText = title;
            view->Root = panel;
            view->CanvasGroup = group;
            view->AnimatedRoot = rect;
            // The view sits on the parent object, which stays active, so it can still switch this
            // child on when there is a step to show.
            panel->SetActive(false);
            view->Construct(controller);
        });
        host.Scenes().LoadScene("Hud");
    }
    // At 1/60 s a frame, 30 frames are half a second, enough for one slide, and 40 are about 0.67
    // s, enough for a slide out followed by a slide in.
    void Frames(int count) { host.RunFrames(count, 1.0f / 60.0f); }
};

TEST_F(QuestViewTest, ShowsTheFirstStepSlidingIn) {
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(title->Text(), "Read title");
    EXPECT_LT(group->Alpha(), 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(40.0f, -120.0f));
    EXPECT_FALSE(view->IsAnimating());
}

TEST_F(QuestViewTest, ProgressArrivingWhileTheOldStepSlidesOutShowsOnTheNewStep) {
    Frames(30);
    controller->AddStepProgress(quest.get(), read.get(), 1);
    // The slide out begins inside the progress call itself, before another frame runs.
    ASSERT_TRUE(view->IsAnimating());
    Frames(2);
    // The quest has already moved on to gather while the panel still shows read, so this unit must
    // not touch the old title. It appears as 1/3 once the new step is shown.
    controller->AddStepProgress(quest.get(), gather.get(), 1);
    EXPECT_EQ(title->Text(), "Read title") << "still sliding out";
    EXPECT_LT(rect->AnchoredPosition().x, 40.0f);
    Frames(40);
    EXPECT_EQ(title->Text(), "Gather title (1/3)");
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    controller->AddStepProgress(quest.get(), gather.get(), 1);
    // With no slide under way, the title changes at once, without a frame.
    EXPECT_EQ(title->Text(), "Gather title (2/3)");
}

TEST_F(QuestViewTest, CompletingTheLastQuestSlidesThePanelOutAndDeactivatesIt) {
    Frames(30);
    controller->AddStepProgress(quest.get(), read.get(), 1);
    Frames(40);
    controller->AddStepProgress(quest.get(), gather.get(), 3);
    EXPECT_TRUE(panel->ActiveSelf());
    Frames(30);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    // The panel stays where the slide out ended, 360 to the left of its resting place: 40 - 360 =
    // -320.
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(40.0f - 360.0f, -120.0f));
    EXPECT_EQ(view->DisplayedStep(), nullptr);
}

TEST_F(QuestViewTest, StandsStillWhileTheTimeScaleIsZero) {
    Frames(1);
    // Taken one frame into the fade, while alpha is still changing, so that a view ignoring the
    // time scale would be caught.
    const float alpha = group->Alpha();
    Engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(group->Alpha(), alpha);
    // The same 30 frames that changed nothing at scale 0 now finish the fade, so the animation was
    // paused and not dropped. The scale is set through a static call, so it is also put back here.
    Engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

} // namespace
