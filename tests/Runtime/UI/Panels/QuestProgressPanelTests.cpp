/*
 * Drives a quest progress panel through a real quest controller inside a small hosted scene and
 * checks which step it shows, how its bar and fade are timed, and how its layout follows the text.
 * QuestHud builds the scene and wires the panel; the tests then add progress or raise controller
 * events, run a number of frames and read the labels, the canvas group and the transition. Game
 * time is stopped while a QuestHud lives, so the animations advance on real time alone. The last
 * test builds its own host, because it needs a panel with parts left out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Panels/ProgressPanelTransition.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"

namespace {

using namespace Infrastructure::Services::Quests;
using Runtime::Localization::GameLocalization;
using Runtime::UI::Panels::ProgressPanelTransition;
using Runtime::UI::Panels::QuestProgressPanel;

// Seconds() divides by this step, so the waits in these tests come out as whole numbers of frames.
constexpr float Frame = 1.0f / 60.0f;
// Long enough to wrap at both widths used here, 376 and 120. It is spliced unescaped into a JSON
// string below, so it must stay free of quotes and backslashes.
constexpr const char* LongEnglish =
    "Walk all the way around the house, past the fence and the lanterns, then into the greenhouse behind it.";

// The title is set to the id, which lets a test compare the title label directly with the id of
// the step it expects. The default description matches the Russian entry of the catalog in the
// language test, so changing it breaks that translation.
std::shared_ptr<QuestStepConfig> Step(const std::string& id, int required, const std::string& description = "Коротко") {
    auto step = std::make_shared<QuestStepConfig>();
    step->SetName("Quests/" + id);
    step->Id = id;
    step->Title = id;
    step->Description = description;
    step->RequiredProgress = required;
    return step;
}

std::shared_ptr<QuestConfig> Quest(const std::string& id, std::vector<std::shared_ptr<const QuestStepConfig>> steps) {
    auto quest = std::make_shared<QuestConfig>();
    quest->SetName("Quests/" + id);
    quest->Id = id;
    quest->Steps = std::move(steps);
    return quest;
}

// Anchors and pivot sit on the top edge, so a child lower in the panel has a more negative y. The
// layout checks negate y to get a distance from the top.
Engine::UI::RectTransform& TopAnchored(Engine::GameObject& go, glm::vec2 size) {
    auto& rect = go.AddComponent<Engine::UI::RectTransform>();
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta(size);
    return rect;
}

// The quest controller with quests A (A1, then A2 of 10 units) and B (B1, started by hand),
// and the panel over it.
struct QuestHud {
    QuestHud() {
        Engine::Time::SetTimeScale(0.0f); // the panel runs on real time
        // The callback fills Quests while the scene is being loaded. It can use a and b because
        // members are initialised before the constructor body runs.
        host.Scenes().Register("Hud", [this](Engine::Scene& scene) {
            controller = &scene.CreateGameObject("Quests").AddComponent<QuestController>();
            controller->Quests = {a, b};
        });
        host.Scenes().LoadScene("Hud");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        root = &scene.CreateGameObject("Quest Panel");
        // The panel stays inactive until its labels, fill and controller are set, so that enabling
        // it finds everything in place. Activating it earlier would enable a half-wired panel.
        root->SetActive(false);
        auto& rect = root->AddComponent<Engine::UI::RectTransform>();
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({400, 140});
        group = &root->AddComponent<Engine::UI::CanvasGroup>();
        title = &root->CreateChild("Title").AddComponent<Engine::UI::TextLabel>();
        TopAnchored(title->GetGameObject(), {376, 28});
        title->SetFontSize(24);
        description = &root->CreateChild("Description").AddComponent<Engine::UI::TextLabel>();
        TopAnchored(description->GetGameObject(), {376, 50});
        description->SetFontSize(20);
        progress = &root->CreateChild("Progress").AddComponent<Engine::UI::TextLabel>();
        TopAnchored(progress->GetGameObject(), {72, 30});
        progress->SetFontSize(20);
        Engine::GameObject& bar = root->CreateChild("Bar");
        barRect = &TopAnchored(bar, {296, 16});
        Engine::GameObject& fill = bar.CreateChild("Fill");
        fill.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({296, 16});
        panel = &root->AddComponent<QuestProgressPanel>();
        panel->titleText = title;
        panel->descriptionText = description;
        panel->progressText = progress;
        panel->progressFill = &fill.AddComponent<Engine::UI::Image>();
        panel->Construct(controller);
        root->SetActive(true);
        // The fixture adds no transition of its own; it comes with the other components, and the
        // timing tests dereference this pointer unchecked.
        transition = root->GetComponent<ProgressPanelTransition>();
        Frames(1);
    }
    // The time scale is global and would outlive the fixture, leaving later tests with stopped
    // time.
    ~QuestHud() { Engine::Time::SetTimeScale(1.0f); }

    void Frames(int count) { host.RunFrames(count, Frame); }
    // Rounds to the nearest frame instead of cutting off: 0.22 s is 13.2 frames and runs 13, while
    // 0.25 s runs 15. Without the added half, a quotient just under a whole number would lose a
    // frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }
    float PanelHeight() const { return root->GetComponent<Engine::UI::RectTransform>()->Size().y; }
    bool Shown() const { return group->Alpha() > 0.99f; }
    void Add(const std::shared_ptr<QuestConfig>& quest, const std::shared_ptr<QuestStepConfig>& step, int amount) {
        controller->AddStepProgress(quest.get(), step.get(), amount);
    }

    Engine::Host host;
    // The steps must be declared above the quests, since the initialisers of a and b copy these
    // pointers and members are initialised in declaration order.
    std::shared_ptr<QuestStepConfig> a1 = Step("A1", 1);
    std::shared_ptr<QuestStepConfig> a2 = Step("A2", 10);
    std::shared_ptr<QuestStepConfig> b1 = Step("B1", 1);
    std::shared_ptr<QuestConfig> a = Quest("A", {a1, a2});
    std::shared_ptr<QuestConfig> b = [this] {
        auto quest = Quest("B", {b1});
        // Without this B would not wait for StartQuest, and the case that expects a hidden panel
        // after quest A could not hold.
        quest->StartAutomatically = false;
        return quest;
    }();
    // These raw pointers refer to objects in the host's scene, so they are valid only while host
    // lives and the scene stays loaded.
    QuestController* controller = nullptr;
    Engine::GameObject* root = nullptr;
    QuestProgressPanel* panel = nullptr;
    ProgressPanelTransition* transition = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::UI::TextLabel* title = nullptr;
    Engine::UI::TextLabel* description = nullptr;
    Engine::UI::TextLabel* progress = nullptr;
    Engine::UI::RectTransform* barRect = nullptr;
};

// Event sequences through the real quest controller, and where the panel ends up once
// every animation has run.
TEST(QuestProgressPanel, EventSequencesEndOnTheRightStep) {
    struct Case {
        const char* Name;
        std::function<void(QuestHud&)> Events;
        const char* ShownStep; // nullptr: hidden
        std::string Progress;
    };
    const Case cases[] = {
        {"enabled: the current step", [](QuestHud&) {}, "A1", "0/1"},
        {"a step completes as the next starts in the same frame", [](QuestHud& h) { h.Add(h.a, h.a1, 1); }, "A2", "0/10"},
        {"progress on the shown step", [](QuestHud& h) {
             // A1 has to finish its completion animation first, so that the 3 units land on a step
             // already on screen and not on a queued one.
             h.Add(h.a, h.a1, 1);
             h.Seconds(1.0f);
             h.Add(h.a, h.a2, 3);
         }, "A2", "3/10"},
        {"another quest starts and completes during the animation", [](QuestHud& h) {
             // B1 starts and completes while A1 is still animating. The panel must drop it and go
             // on to A2, not show a step that is already done.
             h.Add(h.a, h.a1, 1);
             h.controller->StartQuest(h.b.get());
             h.Add(h.b, h.b1, 1);
         }, "A2", "0/10"},
        {"a quest's last step hands over to a quest started meanwhile", [](QuestHud& h) {
             h.Add(h.a, h.a1, 1);
             h.Seconds(1.0f);
             // Ten units meet the whole requirement of A2 and end quest A. B starts before another
             // frame runs, so the completion of A2 must lead to B1 instead of a hidden panel.
             h.Add(h.a, h.a2, 10);
             h.controller->StartQuest(h.b.get());
         }, "B1", "0/1"},
        {"the last step of the last quest", [](QuestHud& h) {
             h.Add(h.a, h.a1, 1);
             h.Seconds(1.0f);
             // B was not started, so nothing follows A2 and the panel fades out with no current
             // step.
             h.Add(h.a, h.a2, 10);
         }, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fixture for each case keeps quest progress and queued steps from leaking into the
        // next one.
        QuestHud hud;
        c.Events(hud);
        // One second is 60 frames, more than the roughly 41 that a fill, hold, fade and switch
        // take in the next test.
        hud.Seconds(1.0f);
        EXPECT_FALSE(hud.panel->IsCompletingStep());
        if (!c.ShownStep) {
            EXPECT_EQ(hud.panel->CurrentStep(), nullptr);
            EXPECT_FLOAT_EQ(hud.group->Alpha(), 0.0f);
            continue;
        }
        ASSERT_NE(hud.panel->CurrentStep(), nullptr);
        EXPECT_EQ(hud.panel->CurrentStep()->Id, c.ShownStep);
        EXPECT_EQ(hud.title->Text(), c.ShownStep);
        EXPECT_EQ(hud.progress->Text(), c.Progress);
        EXPECT_TRUE(hud.Shown());
    }
}

// The waits add up from the moment A1 completes: frame 15 has a full bar, frame 28 is still in the
// hold, frame 34 is part way through the fade, and by frame 41 (about 0.68 s) A2 is on show.
TEST(QuestProgressPanel, ACompletionFillsHoldsFadesAndShowsTheNextStepWithoutAnimatingItsBar) {
    QuestHud hud;
    // Lets the panel finish fading in, so that later alpha values come from the completion alone.
    hud.Seconds(0.3f);
    ASSERT_TRUE(hud.Shown());
    hud.Add(hud.a, hud.a1, 1);
    // No frame has run since Add, so these checks also show that the panel reacts inside the
    // controller's event.
    EXPECT_TRUE(hud.panel->IsCompletingStep());
    EXPECT_EQ(hud.panel->CurrentStep()->Id, "A1") << "A2 waits in the queue";
    EXPECT_TRUE(hud.panel->HasQueuedStep());
    EXPECT_FLOAT_EQ(hud.transition->TargetProgress(), 1.0f);
    hud.Seconds(0.25f);
    EXPECT_FLOAT_EQ(hud.transition->ShownProgress(), 1.0f) << "the bar filled in 0.18 s";
    EXPECT_FLOAT_EQ(hud.group->Alpha(), 1.0f);
    hud.Seconds(0.22f);
    EXPECT_FLOAT_EQ(hud.group->Alpha(), 1.0f) << "held for half a second";
    hud.Seconds(0.1f);
    EXPECT_GT(hud.group->Alpha(), 0.0f);
    EXPECT_LT(hud.group->Alpha(), 1.0f);
    hud.Seconds(0.12f);
    EXPECT_EQ(hud.panel->CurrentStep()->Id, "A2");
    // The bar goes from full to 0 in one step. Animating it would look as if progress on the new
    // step were being lost.
    EXPECT_FALSE(hud.transition->IsAnimatingProgress());
    EXPECT_FLOAT_EQ(hud.transition->ShownProgress(), 0.0f) << "set at once";
}

TEST(QuestProgressPanel, TheSameProgressTwiceDoesNotRestartTheBar) {
    QuestHud hud;
    hud.Add(hud.a, hud.a1, 1);
    hud.Seconds(1.0f);
    hud.Add(hud.a, hud.a2, 3);
    EXPECT_TRUE(hud.transition->IsAnimatingProgress());
    // Three frames are 0.05 s, well short of the fill time, so the bar is caught between 0 and its
    // target of 0.3.
    hud.Frames(3);
    const float partWay = hud.transition->ShownProgress();
    EXPECT_GT(partWay, 0.0f);
    // Raised directly on the event, because AddStepProgress would add units and so change the
    // numbers.
    hud.controller->StepProgressChanged.Raise(*hud.a, *hud.a2, 3, 10); // the same numbers again
    EXPECT_FLOAT_EQ(hud.transition->ShownProgress(), partWay);
    hud.Seconds(0.3f);
    EXPECT_NEAR(hud.transition->ShownProgress(), 0.3f, 1e-5f);

    // A step that needs nothing: no count and an empty bar.
    hud.controller->StepProgressChanged.Raise(*hud.a, *hud.a2, 0, 0);
    // A requirement of 0 must not be used as a divisor: the count is left blank and the target is
    // 0.
    EXPECT_EQ(hud.progress->Text(), "");
    EXPECT_FLOAT_EQ(hud.transition->TargetProgress(), 0.0f);
}

TEST(QuestProgressPanel, TheHeightFollowsALongerDescriptionInAnotherLanguage) {
    Engine::MemoryResources resources;
    resources.AddText(GameLocalization::CatalogResource,
                      std::string(R"({"entries": [{"key": "t.short", "ru": "Коротко", "en": ")") + LongEnglish +
                          R"(", "zh": "短"}]})");
    Engine::LocalFileSystem files;
    Engine::MemoryStoredSettings settings;
    Engine::ApplicationOptions options;
    options.SystemLanguage = "ru";
    options.DataFolder = "/tmp";
    Engine::Application application(files, options);
    // GameLocalization is static and is handed pointers to the locals above. It is cleared before
    // use and again at the end, so no later test sees this catalog or reaches a destroyed object.
    GameLocalization::Reset();
    GameLocalization::Configure({&resources, &settings, &application});
    GameLocalization::Select("ru");
    {
        // The inner scope destroys the panel while the localization is still configured, before
        // the reset below.
        QuestHud hud;
        const float russian = hud.PanelHeight();
        EXPECT_FLOAT_EQ(russian, 140.0f) << "short texts keep the minimum height";
        GameLocalization::Select("en");
        // No frame runs between Select and this read, so the new height has to be in place as soon
        // as the language has changed.
        const float english = hud.PanelHeight();
        EXPECT_GE(english, russian + 20.0f) << "three lines instead of one";
        // The bottom edge measured down from the panel's top: with y at -40 and a height of 75,
        // for example, it is 115.
        const float descriptionBottom = -hud.description->GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().y +
                                        hud.description->GetComponent<Engine::UI::RectTransform>()->Size().y;
        EXPECT_GT(-hud.barRect->AnchoredPosition().y, descriptionBottom) << "the footer moved below the text";
        GameLocalization::Select("ru");
        // Returning to the exact first height shows that the layout is computed afresh and does
        // not build on the grown one.
        EXPECT_FLOAT_EQ(hud.PanelHeight(), russian);
    }
    GameLocalization::Reset();
    GameLocalization::Configure({});
}

TEST(QuestProgressPanel, TheEstimateCountsLinesAtTheWidth) {
    QuestHud hud;
    Engine::UI::TextLabel& label = *hud.description;
    const float line = std::max(label.FontSize(), label.LineHeight());
    // Empty text still takes the height of one line, based on the font size with a floor of 1.
    EXPECT_FLOAT_EQ(QuestProgressPanel::EstimateLabelHeight(label, "", 376), std::ceil(std::max(1.0f, label.FontSize())));
    label.SetEnableWordWrapping(false);
    // With wrapping off the width plays no part; only the line break counts, which gives two
    // lines.
    EXPECT_FLOAT_EQ(QuestProgressPanel::EstimateLabelHeight(label, "Первая\nвторая", 376), std::ceil(2.0f * line));
    label.SetEnableWordWrapping(true);
    EXPECT_GE(QuestProgressPanel::EstimateLabelHeight(label, LongEnglish, 120), std::ceil(3.0f * line))
        << "wrapped at the width";
}

// A HUD coming back enables the panel before its labels count as active: the title is still
// measured as drawn, in its style's capitals, which wrap where the plain letters would not.
TEST(QuestProgressPanel, ATitleInCapitalsKeepsItsLinesWhenThePanelComesBack) {
    QuestHud hud;
    hud.title->SetFontStyle(Engine::UI::FontStyles::UpperCase | Engine::UI::FontStyles::Bold);
    const std::string title = "Look into the greenhouse";
    constexpr float width = 376.0f;
    const float line = std::max(hud.title->FontSize(), hud.title->LineHeight());
    // Both asserts guard the premise. The estimate must see one line and the styled measurement
    // two, or the checks below would pass without testing the capitals.
    ASSERT_FLOAT_EQ(QuestProgressPanel::EstimateLabelHeight(*hud.title, title, width), std::ceil(line))
        << "one line in plain letters";
    const float drawn = hud.title->GetPreferredValues(title, width).y;
    ASSERT_GT(drawn, 1.5f * hud.title->GetPreferredValues("L", width).y) << "two lines in capitals";
    // The panel holds this same step object. Switching the root off and on makes it read the
    // changed title through the enabling path, which is the one under test.
    hud.a1->Title = title;
    hud.root->SetActive(false);
    hud.root->SetActive(true);
    hud.Frames(1);
    ASSERT_EQ(hud.panel->CurrentStep(), hud.a1.get());
    const auto& titleRect = *hud.title->GetComponent<Engine::UI::RectTransform>();
    const auto& descriptionRect = *hud.description->GetComponent<Engine::UI::RectTransform>();
    EXPECT_GE(titleRect.Size().y, drawn);
    // Compares distances from the top: the description must start no higher than the title's top
    // plus its drawn height, or the two would overlap.
    EXPECT_GE(-descriptionRect.AnchoredPosition().y, -titleRect.AnchoredPosition().y + drawn) << "description below the title";
    hud.title->GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(QuestProgressPanel::MeasureLabelHeight(*hud.title, width), std::ceil(drawn)) << "an inactive label";
}

TEST(QuestProgressPanel, APanelMissingALabelSaysSoAndKeepsItsLayout) {
    // Opened before the panel exists, so that errors logged while it is enabled are caught too.
    Engine::CaptureLogScope log;
    Engine::Host host;
    host.Scenes().Register("Hud", [](Engine::Scene&) {});
    host.Scenes().LoadScene("Hud");
    Engine::GameObject& root = host.Scenes().ActiveScene()->CreateGameObject("Broken Quest Panel");
    root.SetActive(false);
    root.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({400, 90});
    auto& panel = root.AddComponent<QuestProgressPanel>();
    // Only the title is assigned. The description, the count and the fill stay null, and Construct
    // is not called either.
    panel.titleText = &root.CreateChild("Title").AddComponent<Engine::UI::TextLabel>();
    root.SetActive(true);
    host.RunFrames(2, Frame);
    panel.RefreshAdaptiveLayout();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Broken Quest Panel'"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no fill image"));
    // The height set above survives both the frames and the explicit refresh, so an incomplete
    // panel is not resized.
    EXPECT_FLOAT_EQ(root.GetComponent<Engine::UI::RectTransform>()->Size().y, 90.0f);
    panel.Show(); // fades without its bar
    host.RunFrames(20, Frame);
    EXPECT_TRUE(root.ActiveSelf());
}

} // namespace
