// Renders the zombie encyclopedia with met and unmet zombies under a private Xvfb, at 1280 x 720
// and at 2400 x 1080 with a notch, in Russian, English and Chinese, and checks the picture: texts
// drawn, nothing in the notch, met portraits in colour, unmet ones grey, the note's paper tilted
// by its entry's angle.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/Controls/ScrollRect.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogCell.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"
#include "Support/UiScreenshotChecks.h"
#include "Support/WindowScreenTest.h"

namespace {

using Runtime::UI::ZombieEncyclopedia::ZombieCatalogCell;
using Runtime::UI::ZombieEncyclopedia::ZombieEncyclopediaWindow;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

// Both screen shapes run the same Check, so a layout that breaks in only one of them fails in that
// shape's suite alone. The helpers turn boxes and pixels of a picture into numbers Check can
// compare.
template <int W, int H, int NotchLeft>
class EncyclopediaScreens : public TestSupport::WindowScreenTest<W, H, NotchLeft> {
protected:
    using Base = TestSupport::WindowScreenTest<W, H, NotchLeft>;

    // The largest square centred in the component's box, so the colour checks read its middle and
    // not its longer ends. A box of 100 x 140 at (10, 20) gives side 100 at (10, 40).
    static PixelBox Square(const Engine::Component& image) {
        const PixelBox box = Base::Box(image);
        const int side = std::min(box.Width, box.Height);
        return {box.Left + (box.Width - side) / 2, box.Top + (box.Height - side) / 2, side, side};
    }
    // The paper's top edge, read at two columns: its slope in degrees, counter-clockwise positive.
    static float TopEdgeAngle(const Screenshot& shot, const PixelBox& paper) {
        // The scan starts a fifth of the height above the box, so an edge that rises over the
        // box's top is still met.
        const int margin = paper.Height / 5;
        // The quarter columns stay away from the corners, where a tilted sheet's side could be met
        // instead of its top.
        const int left = paper.Left + paper.Width / 4;
        const int right = paper.Left + paper.Width * 3 / 4;
        // Walks down one column to the first bright row and gives -1 when there is none. Anything
        // equally bright above the paper in that column would be taken for its edge.
        const auto top = [&](int x) {
            for (int y = std::max(0, paper.Top - margin); y < paper.Bottom(); ++y)
                if (TestSupport::Luma(shot.At(x, y)) > 0.75f) return y;
            return -1;
        };
        const int yLeft = top(left);
        const int yRight = top(right);
        // ASSERT needs a void function, so a missed edge is only recorded here and the angle is
        // still worked out from the -1.
        EXPECT_GE(yLeft, 0);
        EXPECT_GE(yRight, 0);
        // Rows grow downwards, so a higher right end makes yLeft - yRight positive. With columns
        // 200 apart and rows 107 and 100, the slope is atan(7 / 200), about 2 degrees.
        return static_cast<float>(std::atan2(yLeft - yRight, right - left) * 180.0 / 3.14159265358979);
    }
    // The active card showing the slot, or null when there is none; an inactive cell is passed
    // over even if its index matches.
    static ZombieCatalogCell* Card(ZombieEncyclopediaWindow& window, int slot) {
        for (ZombieCatalogCell* cell : window.Cells())
            if (cell->GetGameObject().ActiveSelf() && cell->Index() == slot) return cell;
        return nullptr;
    }

    void Check() {
        Engine::CaptureLogScope log;
        auto& discovery = this->scene_->Container()->template Resolve<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService>();
        // These three are the met zombies expected in slots 0, 1 and 4. They are discovered before
        // the window opens and before any card is read.
        for (const char* id : {"basic", "cone", "crawler"}) discovery.Discover(id);
        auto& window = *this->scene_->template FindFirst<ZombieEncyclopediaWindow>(true);
        ASSERT_NE(window.Catalog, nullptr) << "the catalogue asset is loaded";
        this->scene_->template FindFirst<Runtime::UI::Windows::WindowsController>(true)->template Open<ZombieEncyclopediaWindow>();
        ASSERT_TRUE(window.IsOpen());
        // Entry 1 is a met one, and the tilt check below reads the angle of this same entry, so
        // the two indices must change together.
        window.SelectEntry(1);
        this->Step(3);

        const Screenshot shot = this->ShootAs("encyclopedia");
        for (const auto* label : {window.Progress, window.NameText, window.HealthText, window.SpeedText,
                                  window.IntervalText, window.NoteText, Card(window, 0)->Caption, Card(window, 2)->Caption})
            this->ExpectTextDrawn(shot, label);
        // The casts give the list one element type, which a braced list in a range loop needs.
        for (const Engine::Component* element :
             {static_cast<const Engine::Component*>(window.CatalogScroll), static_cast<const Engine::Component*>(window.NotePaper),
              static_cast<const Engine::Component*>(window.Progress), static_cast<const Engine::Component*>(window.NameText)})
            this->ExpectInsideTheSafeArea(*element);
        for (int slot : {0, 1, 4}) {
            SCOPED_TRACE(slot);
            ASSERT_NE(Card(window, slot), nullptr);
            EXPECT_TRUE(TestSupport::IconReads(shot, Square(*Card(window, slot)->Portrait))) << "a met zombie in colour";
        }
        for (int slot : {2, 3, 7}) {
            SCOPED_TRACE(slot);
            ZombieCatalogCell* card = Card(window, slot);
            ASSERT_NE(card, nullptr);
            ASSERT_NE(card->UnknownPortrait, nullptr);
            const glm::vec3 mean = TestSupport::MeanColor(shot, Square(*card->UnknownPortrait), 0.1f, 0.9f, 0.1f);
            // Grey means the three channels nearly agree: means of 0.50, 0.50 and 0.52 differ by
            // 0.02 and pass, while 0.5, 0.4 and 0.3 differ by 0.2 and fail.
            EXPECT_LT(std::max({mean.r, mean.g, mean.b}) - std::min({mean.r, mean.g, mean.b}), 0.04f)
                << "unmet ones are grey";
        }
        const float angle = window.Catalog->Entries[1].NoteAngle;
        // With an angle of zero, a paper drawn straight would pass the comparison that follows.
        EXPECT_NE(angle, 0.0f);
        EXPECT_NEAR(TopEdgeAngle(shot, Base::Box(*window.NotePaper)), angle, 0.5f) << "the paper tilted by its angle";
        this->ExpectNothingInTheNotch(window.GetGameObject(), shot);
        EXPECT_FALSE(log.Contains("has no glyph"));
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, ""));

        // An unmet zombie's details: the silhouette and the hint instead of the stats.
        window.SelectEntry(2);
        this->Step(2);
        const Screenshot unknown = this->ShootAs("encyclopedia-unknown");
        EXPECT_TRUE(window.UnknownHint->ActiveSelf());
        this->ExpectTextDrawn(unknown, window.UnknownHint->template GetComponent<Engine::UI::TextLabel>());
        EXPECT_FALSE(window.Illustration->Enabled());
    }
};

using EncyclopediaScreens720 = EncyclopediaScreens<1280, 720, 0>;
using EncyclopediaScreensNotched = EncyclopediaScreens<2400, 1080, 110>;

TEST_P(EncyclopediaScreens720, MetAndUnmetZombies) { Check(); }
TEST_P(EncyclopediaScreensNotched, MetAndUnmetZombiesInsideTheSafeArea) { Check(); }

const auto Languages = ::testing::Values("ru", "en", "zh");
// The language code is the whole test name, so each code must be unique in its suite and made of
// characters a test name allows.
const auto Named = [](const auto& shown) { return std::string(shown.param); };
INSTANTIATE_TEST_SUITE_P(Languages, EncyclopediaScreens720, Languages, Named);
INSTANTIATE_TEST_SUITE_P(Languages, EncyclopediaScreensNotched, Languages, Named);

} // namespace
