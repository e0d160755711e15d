// Renders the Gameplay scene under a private Xvfb at four hours and checks that dawn,
// noon, dusk and night look different.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "Support/GameplayScreen.h"

// Mesa and SDL keep a few driver allocations until exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libGLX_mesa\nleak:libGLX\nleak:libX11\n"
           "leak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL_mesa\n";
}

namespace {

constexpr int Width = 640;
constexpr int Height = 360;

struct Shot : TestSupport::ScreenPicture<Width, Height> {
    float Hour = 0;

    // Mean colour of a rectangle.
    glm::vec3 Mean(int left, int right, int fromTop, int toTop) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = fromTop; y < toTop; ++y) {
            for (int x = left; x < right; x += 2) {
                sum += At(x, y);
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
    glm::vec3 Sky() const { return Mean(0, Width, 0, 12); }
    // The garden in front of the camera: path, beds and meadow, in whatever light falls there.
    glm::vec3 Garden() const { return Mean(0, Width, Height * 2 / 3, Height); }
    // The beds at the sides, lit by sun and sky rather than by the lanterns on the path.
    glm::vec3 Ground() const {
        return (Mean(0, Width / 6, Height * 2 / 3, Height) + Mean(Width * 5 / 6, Width, Height * 2 / 3, Height)) * 0.5f;
    }
};

float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class GameplayScreenshots : public TestSupport::GameplayScreenTest<Width, Height> {
protected:
    // The player starts in the house; these shots look at the garden from the doorstep,
    // a little downwards, with the body held still.
    void SetUp() override {
        GameplayScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StandAt({0, 0.1f, -2.5f}, 0.0f, 8.0f);
    }

    Shot Take(float hour) {
        calendar_->Restore(1, hour);
        Step(2);
        return Shot{{Shoot("hour-" + std::to_string(static_cast<int>(hour))).Pixels}, hour};
    }
};

TEST_F(GameplayScreenshots, DawnNoonDuskAndNightLookDifferent) {
    const std::array<Shot, 4> shots{Take(6.0f), Take(12.0f), Take(19.0f), Take(23.0f)};
    const Shot& dawn = shots[0];
    const Shot& noon = shots[1];
    const Shot& dusk = shots[2];
    const Shot& night = shots[3];

    for (std::size_t a = 0; a < shots.size(); ++a) {
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            SCOPED_TRACE(testing::Message() << shots[a].Hour << ":00 against " << shots[b].Hour << ":00");
            EXPECT_GT(glm::length(shots[a].Sky() - shots[b].Sky()), 0.06f);
            // The field's dark soil fills most of the garden band and shows the light's tint less.
            EXPECT_GT(glm::length(shots[a].Garden() - shots[b].Garden()), 0.03f);
        }
    }

    // Noon: a blue sky over the brightest garden.
    EXPECT_GT(noon.Sky().b, noon.Sky().r + 0.1f);
    for (const Shot* other : {&dawn, &dusk, &night}) EXPECT_GT(Luma(noon.Ground()), Luma(other->Ground()));
    // Dawn and dusk are warm; night is the darkest, sky and garden alike.
    EXPECT_GT(dawn.Sky().r - dawn.Sky().b, noon.Sky().r - noon.Sky().b + 0.1f);
    EXPECT_GT(dusk.Garden().r - dusk.Garden().b, noon.Garden().r - noon.Garden().b);
    for (const Shot* other : {&dawn, &noon, &dusk}) {
        EXPECT_LT(Luma(night.Sky()), Luma(other->Sky()));
        EXPECT_LT(Luma(night.Ground()), Luma(other->Ground()));
    }
    // The lanterns glow at night only.
    const glm::vec3 lantern{1.25f, 2.35f, 6.0f};
    EXPECT_GT(Luma(Around(night, lantern, 0)), 0.8f);
    EXPECT_LT(Luma(Around(noon, lantern, 0)), Luma(Around(night, lantern, 0)) - 0.1f);
}

} // namespace
