// Day one's guidance in the real Gameplay scene under a private Xvfb, at 1280 x 720 and at
// 2400 x 1080 with a notch, in Russian, English and Chinese: the quest panel on the way to
// the greenhouse and on the take-plants step, pulsing rings over the ripe pots in view, edge
// badges for pots out of view, and nothing of either behind the inventory. Checked by pixels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"
#include "Runtime/UI/Guidance/TutorialGuidanceScreenMath.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Engine::UI::RectTransform;
using Runtime::Localization::GameLocalization;
using Runtime::UI::Guidance::TutorialGuidanceOverlay;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

// The ring's and the badge's yellow; the garden and the greenhouse have none so pure.
bool RingYellow(const glm::vec3& c) { return c.r > 0.85f && c.g > 0.68f && c.b < 0.4f && c.r - c.b > 0.5f; }
bool Navy(const glm::vec3& c) { return c.b > c.r + 0.05f && c.r < 0.15f && c.g < 0.2f; }

template <int W, int H, int Notch>
class DayOneGuidanceScreens : public TestSupport::GameplayScreenTest<W, H, ::testing::TestWithParam<const char*>> {
protected:
    using Base = TestSupport::GameplayScreenTest<W, H, ::testing::TestWithParam<const char*>>;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        if (Notch > 0)
            Engine::Screen::SetSafeArea({static_cast<float>(Notch), 0, static_cast<float>(W - 2 * Notch), H});
        GameLocalization::SetPreviewLanguage(this->GetParam());
        director_ = this->scene_->template FindFirst<Runtime::Tutorial::Day1TutorialQuestDirector>(true);
        quests_ = this->scene_->template FindFirst<Infrastructure::Services::Quests::QuestController>(true);
        overlay_ = this->scene_->template FindFirst<TutorialGuidanceOverlay>(true);
        panel_ = this->scene_->template FindFirst<Runtime::UI::Panels::QuestProgressPanel>(true);
        windows_ = this->scene_->template FindFirst<Runtime::UI::Windows::WindowsController>(true);
        ASSERT_TRUE(director_ && quests_ && overlay_ && panel_ && windows_);
        this->Step(3);
    }
    void TearDown() override {
        Base::TearDown();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
    }

    PixelBox Box(const Engine::Component& component) const {
        return TestSupport::ScreenBox(*component.template GetComponent<RectTransform>(), H);
    }
    Screenshot Take(const std::string& name) {
        return Screenshot{W, H, this->Shoot(name + "-" + this->GetParam()).Pixels};
    }
    // Completes the current step as the player would have.
    void Complete(const std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig>& step) {
        ASSERT_TRUE(quests_->IsCurrentStep(director_->Quest.get(), step.get())) << step->RuntimeId();
        ASSERT_TRUE(quests_->AddStepProgress(director_->Quest.get(), step.get(), step->RequiredProgress));
    }
    // Lets the panel's completion play out and the next step's markers settle.
    void Settle() { this->Step(150); }

    // The panel shows its step's title and description whole, in its language's glyphs,
    // one under the other, inside the panel and the safe area.
    void ExpectPanelReads(const Screenshot& shot, const std::string& what) {
        SCOPED_TRACE(what);
        const PixelBox panel = Box(*panel_);
        EXPECT_GE(panel.Left, Notch);
        EXPECT_GE(panel.Top, 0);
        for (const Engine::UI::TextLabel* label : {panel_->titleText, panel_->descriptionText, panel_->progressText}) {
            SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
            EXPECT_FALSE(label->DisplayedText().empty());
            EXPECT_FALSE(label->IsTextTruncated());
            EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 3.0f));
            const PixelBox box = Box(*label);
            EXPECT_GE(box.Top, panel.Top);
            EXPECT_LE(box.Bottom(), panel.Bottom());
            // What was drawn fits the box it was given: nothing runs below it.
            const float scale = static_cast<float>(box.Height) / label->template GetComponent<RectTransform>()->Size().y;
            EXPECT_LE(label->LastLayout().Size.y * scale, static_cast<float>(box.Height) + 1.0f);
        }
        EXPECT_LE(Box(*panel_->titleText).Bottom(), Box(*panel_->descriptionText).Top) << "title over description";
        EXPECT_LE(Box(*panel_->descriptionText).Bottom(), Box(*panel_->progressText).Top) << "description over count";
    }

    // Where a marker's ring shows this frame and how large its band is, in picture pixels.
    struct Ring {
        glm::ivec2 Centre;
        float Radius;
    };
    std::vector<Ring> RingsInView() const {
        std::vector<Ring> rings;
        const Engine::Transform& eye = Engine::Camera::Main()->GetTransform();
        for (const auto& marker : overlay_->Markers()) {
            if (!marker.Renderer->Enabled()) continue;
            const glm::vec3 world = marker.Target->Position() + marker.Offset;
            const glm::ivec2 centre = this->OnScreen(world);
            // The band lies about 0.4 of the marker's size from its centre.
            const glm::ivec2 side = this->OnScreen(world + eye.Right() * (0.4f * marker.WorldSize));
            rings.push_back({centre, glm::length(glm::vec2(side - centre))});
        }
        return rings;
    }
    // The share of ring-yellow pixels at distances from..to (in band radii) around a ring.
    static float YellowAround(const Screenshot& shot, const Ring& ring, float from, float to) {
        int hits = 0, all = 0;
        const int reach = static_cast<int>(std::ceil(ring.Radius * to));
        for (int y = std::max(0, ring.Centre.y - reach); y <= std::min(H - 1, ring.Centre.y + reach); ++y) {
            for (int x = std::max(0, ring.Centre.x - reach); x <= std::min(W - 1, ring.Centre.x + reach); ++x) {
                const float r = glm::length(glm::vec2(x - ring.Centre.x, y - ring.Centre.y)) / ring.Radius;
                if (r < from || r > to) continue;
                ++all;
                hits += RingYellow(shot.At(x, y)) ? 1 : 0;
            }
        }
        return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    // Ring-yellow pixels outside the rings, the shown badges and the HUD's panels.
    int StrayYellow(const Screenshot& shot, const std::vector<Ring>& rings) const {
        std::vector<PixelBox> allowed;
        for (const auto& marker : overlay_->Markers())
            if (marker.Badge->GetGameObject().ActiveInHierarchy()) allowed.push_back(BadgeBox(*marker.Badge));
        allowed.push_back(Box(*panel_));
        int stray = 0;
        for (int y = 0; y < H; y += 2) {
            for (int x = 0; x < W; x += 2) {
                if (!RingYellow(shot.At(x, y))) continue;
                bool near = false;
                for (const Ring& ring : rings)
                    near = near || glm::length(glm::vec2(x - ring.Centre.x, y - ring.Centre.y)) < ring.Radius * 1.8f;
                for (const PixelBox& box : allowed)
                    near = near || (x >= box.Left && x < box.Right() && y >= box.Top && y < box.Bottom());
                stray += near ? 0 : 1;
            }
        }
        return stray;
    }
    std::vector<PixelBox> HudPanels() const {
        std::vector<PixelBox> boxes;
        for (const auto& panel : overlay_->keepOutPanels) {
            const RectTransform* rect = panel.GetLive();
            if (!rect || !rect->GetGameObject().ActiveInHierarchy()) continue;
            if (Engine::UI::CanvasGroup::InheritedAlpha(rect->GetGameObject()) <= 0.01f) continue;
            boxes.push_back(TestSupport::ScreenBox(*rect, H));
        }
        return boxes;
    }
    // A badge turns toward its target; the disc it draws stays in the upright square of its
    // side around its centre.
    static PixelBox BadgeBox(const RectTransform& badge) {
        const auto corners = badge.GetWorldCorners();
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        const float side = glm::length(glm::vec2(corners[1] - corners[0]));
        return {static_cast<int>(std::lround(centre.x - side * 0.5f)),
                static_cast<int>(std::lround(static_cast<float>(H) - centre.y - side * 0.5f)),
                static_cast<int>(std::lround(side)), static_cast<int>(std::lround(side))};
    }
    static bool Overlap(const PixelBox& a, const PixelBox& b) {
        return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
    }

    void ShootTheDayOneGuidance();

    Runtime::Tutorial::Day1TutorialQuestDirector* director_ = nullptr;
    Infrastructure::Services::Quests::QuestController* quests_ = nullptr;
    TutorialGuidanceOverlay* overlay_ = nullptr;
    Runtime::UI::Panels::QuestProgressPanel* panel_ = nullptr;
    Runtime::UI::Windows::WindowsController* windows_ = nullptr;
};

template <int W, int H, int Notch>
void DayOneGuidanceScreens<W, H, Notch>::ShootTheDayOneGuidance() {
    Engine::CaptureLogScope log;
    // The letter read: the way to the greenhouse. The settings window comes and goes, as Esc
    // brings it after the letter, so the panel is laid out again as the HUD comes back.
    Complete(director_->ReadNoteStep);
    windows_->template Open<Runtime::UI::Windows::SettingsWindow>();
    Settle();
    windows_->template Open<Runtime::UI::Windows::MainWindow>();
    Settle();
    const Screenshot toGreenhouse = Take("to-greenhouse");
    ExpectPanelReads(toGreenhouse, "to the greenhouse");
    if (std::string(this->GetParam()) == "en") {
        EXPECT_GE(panel_->titleText->LineCount(), 2) << "the long English title wraps";
    }

    // Over the threshold: take the plants, standing at the bench and facing the ripe pots.
    Complete(director_->GoToGreenhouseStep);
    Settle();
    ASSERT_TRUE(quests_->IsCurrentStep(director_->Quest.get(), director_->TakePlantsStep.get()));
    ASSERT_EQ(overlay_->Markers().size(), 3u);
    this->StandAt({0.0f, 0.1f, -15.4f}, 180.0f);
    this->Step(3);
    const Screenshot pots = Take("ripe-pots");
    ExpectPanelReads(pots, "take the plants");
    const std::vector<Ring> rings = RingsInView();
    EXPECT_EQ(rings.size(), 3u) << "every ripe pot in view";
    for (const Ring& ring : rings) {
        SCOPED_TRACE(std::to_string(ring.Centre.x) + ", " + std::to_string(ring.Centre.y));
        // A yellow band around the pot's point, the plant showing through the middle.
        EXPECT_GT(YellowAround(pots, ring, 0.6f, 1.5f), 0.12f);
        EXPECT_LT(YellowAround(pots, ring, 0.0f, 0.25f), 0.02f);
    }
    EXPECT_LE(StrayYellow(pots, rings), 4) << "ring-yellow far from every ripe pot";
    for (const auto& marker : overlay_->Markers()) EXPECT_FALSE(marker.Badge->GetGameObject().ActiveSelf());

    // The rings pulse: another moment, another size.
    const float before = overlay_->Markers()[0].Circle->GetTransform().LocalScale().x;
    this->Step(20);
    EXPECT_NE(overlay_->Markers()[0].Circle->GetTransform().LocalScale().x, before);

    // Turned away to the right and looking up: the pots lie behind, below and to the left, so
    // their badges would sit at the top left, where the quest panel is; they keep off it and
    // inside the safe area.
    this->StandAt({0.0f, 0.1f, -15.4f}, -30.0f, -30.0f);
    this->Step(3);
    const Screenshot behind = Take("pots-behind");
    int badges = 0, drawnBack = 0;
    const RectTransform& screen = *overlay_->ScreenRoot();
    for (const auto& marker : overlay_->Markers()) {
        EXPECT_FALSE(marker.Renderer->Enabled());
        if (!marker.Badge->GetGameObject().ActiveSelf()) continue;
        ++badges;
        const PixelBox box = BadgeBox(*marker.Badge);
        const glm::ivec2 centre{box.Left + box.Width / 2, box.Top + box.Height / 2};
        SCOPED_TRACE(std::to_string(centre.x) + ", " + std::to_string(centre.y));
        EXPECT_GE(box.Left, Notch);
        EXPECT_LE(box.Right(), W - Notch);
        EXPECT_GE(box.Top, 0);
        EXPECT_LE(box.Bottom(), H);
        for (const PixelBox& hud : HudPanels()) EXPECT_FALSE(Overlap(box, hud)) << "a badge over a HUD panel";
        // On its way toward the target: the pots lie behind and to the left.
        const glm::vec2 at = marker.Badge->AnchoredPosition();
        EXPECT_LT(at.x, 0.0f);
        const glm::vec2 edge = Runtime::UI::Guidance::TutorialGuidanceScreenMath::ClampDirectionToRect(
            at, screen.GetRect().Size(), overlay_->screenEdgePadding);
        // On the padded edge, or drawn back from it along the same line.
        EXPECT_LE(glm::length(at), glm::length(edge) + 1.0f);
        drawnBack += glm::length(at) < glm::length(edge) - 1.0f ? 1 : 0;
        // Navy with the yellow ring and arrow.
        int navy = 0, yellow = 0, all = 0;
        for (int y = box.Top; y < box.Bottom(); ++y)
            for (int x = box.Left; x < box.Right(); ++x) {
                const glm::vec3 c = behind.At(x, y);
                navy += Navy(c) ? 1 : 0;
                yellow += RingYellow(c) ? 1 : 0;
                ++all;
            }
        EXPECT_GT(static_cast<float>(navy) / static_cast<float>(all), 0.25f);
        EXPECT_GT(static_cast<float>(yellow) / static_cast<float>(all), 0.08f);
    }
    EXPECT_GE(badges, 1);
    EXPECT_GE(drawnBack, 1) << "at least one badge was kept off the quest panel";

    // The backpack open: neither rings nor badges, even facing the pots.
    this->StandAt({0.0f, 0.1f, -15.4f}, 180.0f);
    this->Step(3);
    windows_->template Open<Runtime::UI::Windows::PlayerInventoryWindow>();
    this->Step(30);
    const Screenshot inventory = Take("inventory-open");
    EXPECT_TRUE(overlay_->Markers().empty());
    EXPECT_EQ(overlay_->ScreenRoot()->GetTransform().ChildCount(), 0);
    for (const Ring& ring : rings) EXPECT_LT(YellowAround(inventory, ring, 0.6f, 1.5f), 0.01f);
    windows_->template Open<Runtime::UI::Windows::MainWindow>();
    this->Step(3);
    EXPECT_EQ(RingsInView().size(), 3u) << "back to the HUD, back the rings";

    EXPECT_FALSE(log.Contains("has no glyph"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Exception, ""));
}

using DayOneGuidance720 = DayOneGuidanceScreens<1280, 720, 0>;
using DayOneGuidanceNotched = DayOneGuidanceScreens<2400, 1080, 96>;

TEST_P(DayOneGuidance720, RingsBadgesNoneBehindTheInventoryAndThePanel) { ShootTheDayOneGuidance(); }
TEST_P(DayOneGuidanceNotched, RingsBadgesNoneBehindTheInventoryAndThePanel) { ShootTheDayOneGuidance(); }

INSTANTIATE_TEST_SUITE_P(Languages, DayOneGuidance720, ::testing::Values("ru", "en", "zh"));
INSTANTIATE_TEST_SUITE_P(Languages, DayOneGuidanceNotched, ::testing::Values("ru", "en", "zh"));

} // namespace
