/*
 * Checks the static list of quality levels: switching between them, the change event, and settings
 * that are costly to apply. A level can become current while its shadow resolution is held back,
 * so the tests read the current and the applied value separately. The fixture resets the settings
 * before and after each of its tests, because they are static and would otherwise carry over.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Render/FrameRate.h"
#include "Engine/Render/QualitySettings.h"

using Engine::QualitySettings;

namespace {

class QualityTest : public ::testing::Test {
protected:
    void SetUp() override { QualitySettings::Reset(); }
    void TearDown() override { QualitySettings::Reset(); }
};

TEST_F(QualityTest, ThreeNamedLevelsStartingHigh) {
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::IndexOf("Medium"), 1);
}

TEST_F(QualityTest, SwitchingRaisesOnceAndUnknownLevelsAreLogged) {
    Engine::CaptureLogScope log;
    int raised = 0;
    auto subscription = QualitySettings::LevelChanged().Add([&](int level) {
        ++raised;
        EXPECT_EQ(level, 0);
    });
    // Only this call changes the level, from 2 to 0. Setting 0 again is no change, and 7 and -1
    // are refused and logged, so the event is raised once.
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetQualityLevel(7);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(QualitySettings::Current().Shadows);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no quality level 7"));
    EXPECT_EQ(QualitySettings::IndexOf("Ultra"), -1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Ultra'"));
    subscription.Reset();
}

TEST_F(QualityTest, ExpensiveChangesWaitUntilAskedFor) {
    EXPECT_EQ(QualitySettings::AppliedShadowResolution(), 2048);
    // The false selects the level but holds back the costly part, so the applied resolution stays
    // at 2048. Asking for the same level again with true must still apply it, even though the
    // level itself does not change.
    QualitySettings::SetQualityLevel(1, false);
    EXPECT_EQ(QualitySettings::Current().ShadowResolution, 1024);
    EXPECT_EQ(QualitySettings::AppliedShadowResolution(), 2048);
    QualitySettings::SetQualityLevel(1, true);
    EXPECT_EQ(QualitySettings::AppliedShadowResolution(), 1024);
}

TEST_F(QualityTest, AnEmptyLevelListIsRefused) {
    Engine::CaptureLogScope log;
    QualitySettings::SetLevels({}, 0);
    EXPECT_EQ(QualitySettings::Count(), 3);
    // Index 5 does not exist in a list of one level, and the level ends up as 0.
    QualitySettings::SetLevels({{"Only"}}, 5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::Current().Name, "Only");
}

TEST(FrameRate, TargetIsKept) {
    Engine::FrameRate::SetTargetFrameRate(30);
    EXPECT_EQ(Engine::FrameRate::TargetFrameRate(), 30);
    Engine::FrameRate::SetTargetFrameRate(-1);
}

} // namespace
