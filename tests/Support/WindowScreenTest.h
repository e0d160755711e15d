#pragma once
// Screen tests of one modal window of the Gameplay scene at W x H, with a notch of NotchLeft
// pixels on the left (0 for none) and the language as the test's first parameter: boxes of its
// elements in screen pixels, and the checks every such window passes. Header only.
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace TestSupport {

template <int W, int H, int NotchLeft, class Param = const char*>
class WindowScreenTest : public GameplayScreenTest<W, H, ::testing::TestWithParam<Param>> {
protected:
    using Base = GameplayScreenTest<W, H, ::testing::TestWithParam<Param>>;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        Engine::Screen::SetSafeArea({static_cast<float>(NotchLeft), 0, static_cast<float>(W - NotchLeft), H});
        Runtime::Localization::GameLocalization::SetPreviewLanguage(Language());
    }
    void TearDown() override {
        Base::TearDown();
        Engine::Screen::Reset();
        Runtime::Localization::GameLocalization::SetPreviewLanguage(Runtime::Localization::GameLocalization::Russian);
    }

    static const char* Language() {
        if constexpr (std::is_same_v<Param, const char*>) return WindowScreenTest::GetParam();
        else return std::get<0>(WindowScreenTest::GetParam());
    }
    // The frame as it stands, kept as "<name>-<language>.png".
    Screenshot ShootAs(const std::string& name) {
        const auto picture = this->Shoot(name + "-" + Language());
        return Screenshot{W, H, picture.Pixels};
    }
    static PixelBox Box(const Engine::Component& element) {
        return ScreenBox(*element.GetComponent<Engine::UI::RectTransform>(), H);
    }
    static void ExpectTextDrawn(const Screenshot& shot, const Engine::UI::TextLabel* label, float contrast = 3.0f) {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
        EXPECT_FALSE(label->IsTextTruncated());
        EXPECT_TRUE(TextContrastAtLeast(shot, Box(*label), contrast));
    }
    static void ExpectInsideTheSafeArea(const Engine::Component& element) {
        const PixelBox box = Box(element);
        SCOPED_TRACE(element.GetGameObject().Name());
        EXPECT_GE(box.Left, NotchLeft - 1);
        EXPECT_LE(box.Right(), W + 1);
        EXPECT_GE(box.Top, -1);
        EXPECT_LE(box.Bottom(), H + 1);
    }
    // With everything but its backdrop hidden the notch strip looks the same: nothing of the
    // window's own is drawn there.
    void ExpectNothingInTheNotch(Engine::GameObject& windowRoot, const Screenshot& shot) {
        if (NotchLeft == 0) return;
        std::vector<Engine::GameObject*> hidden;
        for (int i = 0; i < windowRoot.GetTransform().ChildCount(); ++i) {
            Engine::GameObject& child = windowRoot.GetTransform().GetChild(i)->GetGameObject();
            if (child.Name() == "Backdrop" || !child.ActiveSelf()) continue;
            child.SetActive(false);
            hidden.push_back(&child);
        }
        this->host_->Step(0.0f);
        const Screenshot bare = ShootAs("bare");
        for (Engine::GameObject* child : hidden) child->SetActive(true);
        this->host_->Step(0.0f);
        int different = 0;
        for (int y = 0; y < H; y += 2)
            for (int x : {0, NotchLeft / 2, NotchLeft - 2}) different += glm::length(shot.At(x, y) - bare.At(x, y)) > 0.02f;
        EXPECT_EQ(different, 0) << "pixels of the window in the notch";
    }
};

} // namespace TestSupport
