// Replays every input fuzzing once failed on through the real Gameplay scene, as the scene
// fuzz target does: what the load accepts is restored and played without a fault.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "fuzz/SaveSceneFuzzCheck.h"

namespace {

TEST(SaveSceneRegressionTest, EveryKeptReproducerPlaysSoundlyInTheScene) {
    const std::filesystem::path root = std::filesystem::path(GARDEN_TEST_DATA_DIR).parent_path();
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(root / "fuzz/regressions")) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "the fuzz regressions are missing";
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(SaveFuzzing::CheckScene(text, (root / "Content").string()), "") << input;
    }
}

} // namespace
