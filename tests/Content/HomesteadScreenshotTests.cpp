// Renders the homestead under a private Xvfb: the letter held before the camera, the house
// door shut and open, and the lose screen, each checked by its pixels.
#include <gtest/gtest.h>

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Door/Door.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/Panels/WaveProgressPanel.h"
#include "Support/UiScreenshotChecks.h"
#include "Support/GameplayScreen.h"

namespace {

// Each test changes the loaded scene through the game's own calls, steps some frames so the change
// reaches the screen, then takes a picture and judges its colours. Regions are given as fractions
// of the picture, single points as pixels. Colours are compared by brightness, with green weighing
// most, or by straight-line distance in RGB. The door and defeat tests compare two pictures, so
// the first must be taken before the scene is changed.
float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) { return glm::length(a - b) < tolerance; }

class HomesteadScreenshots : public TestSupport::GameplayScreenTest<640, 360> {
protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so this one
        // has to stop by hand before it steps a scene that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        Step(2);
    }
};

TEST_F(HomesteadScreenshots, TheLetterIsHeldBeforeTheCameraOnPaperWithDarkText) {
    auto* note = scene_->FindFirst<Runtime::Interactable::Readable::ReadableNote>();
    auto* player = scene_->FindFirst<Runtime::Player::Interactor>();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->TryInteract(*player));
    Step(30);
    const Picture letter = Shoot("letter");
    const glm::vec3 paper(0.95f, 0.91f, 0.80f);
    // The bounds are left, right, top and bottom, so this covers the middle 40% of the width and
    // 80% of the height.
    EXPECT_GT(letter.Share(0.3f, 0.7f, 0.1f, 0.9f, [&](const glm::vec3& c) { return Near(c, paper, 0.12f); }), 0.5f)
        << "the sheet fills the middle of the screen";
    // The paper colour has a luma of about 0.91, so 0.35 is far below any blank part of the sheet.
    // One percent is enough because letter strokes cover little area.
    EXPECT_GT(letter.Share(0.31f, 0.69f, 0.1f, 0.8f, [](const glm::vec3& c) { return Luma(c) < 0.35f; }), 0.01f)
        << "the text is written on it";
    EXPECT_LT(letter.Share(0.0f, 0.2f, 0.3f, 0.7f, [&](const glm::vec3& c) { return Near(c, paper, 0.12f); }), 0.2f)
        << "the room shows around it";
    EXPECT_GT(letter.Share(0.3f, 0.4f, 0.95f, 0.985f, [&](const glm::vec3& c) { return Near(c, paper, 0.12f); }), 0.9f)
        << "nothing of the held letter shows beneath the sheet";
    auto* wave = scene_->FindFirst<Runtime::UI::Panels::WaveProgressPanel>(true);
    ASSERT_NE(wave, nullptr);
    // The box is in pixels while Share takes fractions, hence the divisions by the picture's size.
    const TestSupport::PixelBox countdown = TestSupport::ScreenBox(wave->progressText->GetRectTransform(), Height);
    const float left = static_cast<float>(countdown.Left) / Width, right = static_cast<float>(countdown.Right()) / Width;
    const float top = static_cast<float>(countdown.Top) / Height, bottom = static_cast<float>(countdown.Bottom()) / Height;
    EXPECT_LT(letter.Share(left, right, top, bottom, [&](const glm::vec3& c) { return Near(c, paper, 0.12f); }), 0.05f)
        << "the wave panel's countdown stays in sight";
}

TEST_F(HomesteadScreenshots, TheHouseDoorShutAndOpen) {
    StandAt({0.4f, 0.1f, -1.2f}, 180.0f);
    Step(2);
    auto* door = scene_->FindFirst<Runtime::Doors::Door>();
    ASSERT_NE(door, nullptr);
    // The middle of the leaf while it is shut.
    const glm::ivec2 leaf = OnScreen(door->GetTransform().TransformPoint({0.6f, 1.05f, 0}));
    const Picture shut = Shoot("door-shut");
    const glm::vec3 shutColour = shut.At(leaf.x, leaf.y);
    EXPECT_GT(shutColour.r, shutColour.b) << "the leaf's brown wood, in the front wall's shade, fills the doorway";

    // The leaf's pixel was worked out while the door was shut and is not projected again, so both
    // pictures are read at the same spot.
    door->SetOpen(true);
    Step(20);
    const Picture open = Shoot("door-open");
    // An even shift of about 0.05 in each channel is enough to pass 0.08.
    EXPECT_GT(glm::length(open.At(leaf.x, leaf.y) - shutColour), 0.08f) << "the room shows through the doorway";
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(HomesteadScreenshots, TheLoseScreenDimsTheGardenAndOffersBothWaysOn) {
    StandAt({0.0f, 0.1f, -2.0f}, 0.0f);
    Step(2);
    const Picture before = Shoot("before-defeat");
    auto& gameOver = scene_->Container()->Resolve<Runtime::GameOver::IGameOverService>();
    gameOver.TriggerGameOver();
    Step(3);
    const Picture lose = Shoot("lose-screen");
    // The same corner is compared in both pictures: a luma of 0.6 before must fall below 0.3.
    EXPECT_LT(Luma(lose.Mean(0.0f, 0.25f, 0.0f, 0.25f)), Luma(before.Mean(0.0f, 0.25f, 0.0f, 0.25f)) * 0.5f)
        << "dimmed";
    // The themed panel offers both ways on: the primary second chance and the restart beside it.
    const glm::vec3 panel = lose.At(Width * 0.5f, Height * 0.5f);
    // These are fixed points on the 640 by 360 picture, here about (243, 226), so they have to
    // follow the buttons if the panel's layout changes.
    const glm::vec3 restart = lose.At(Width * 0.38f, Height * 0.63f);
    const glm::vec3 secondChance = lose.At(Width * 0.58f, Height * 0.63f);
    EXPECT_GT(secondChance.b, secondChance.r + 0.2f) << "second chance";
    EXPECT_GT(glm::length(restart - panel), 0.05f) << "restart";
    EXPECT_GT(Luma(secondChance), Luma(restart)) << "the second chance is the emphasised way";
    EXPECT_GT(lose.Share(0.33f, 0.67f, 0.3f, 0.43f, [](const glm::vec3& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }),
              0.01f)
        << "the title";
}

} // namespace
