// Replays the save-load fuzz corpus and every kept crash reproducer through the fuzz
// targets' checks on every branch of the load, so what fuzzing once found stays fixed in
// every test run.
#include <filesystem>

#include <gtest/gtest.h>

#include "fuzz/SaveLoadFuzzCheck.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"

namespace {

std::vector<std::filesystem::path> FuzzInputs() {
    const std::filesystem::path fuzz = std::filesystem::path(GARDEN_TEST_DATA_DIR).parent_path() / "fuzz";
    std::vector<std::filesystem::path> inputs;
    for (const char* folder : {"corpus", "found", "regressions"}) {
        if (!std::filesystem::is_directory(fuzz / folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(fuzz / folder)) {
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST(SaveFuzzCorpusTest, EveryKeptInputLoadsSoundly) {
    const auto inputs = FuzzInputs();
    ASSERT_FALSE(inputs.empty()) << "the fuzz corpus is missing";
    for (const auto& input : inputs) {
        try {
            EXPECT_EQ(SaveFuzzing::CheckEveryBranch(SaveTesting::ReadFile(input.string())), "") << input;
        } catch (const std::exception& error) {
            ADD_FAILURE() << input << " escaped with " << error.what();
        }
    }
}

// Fuzzing starts from trees the game accepts, so it reaches past the validator.
TEST(SaveFuzzCorpusTest, TheSeedsOfRunningGamesAreValidSaves) {
    const std::filesystem::path corpus = std::filesystem::path(GARDEN_TEST_DATA_DIR).parent_path() / "fuzz/corpus";
    for (const char* seed : {"fresh_v9.json", "running_wave_v9.json"}) {
        EXPECT_TRUE(SaveFuzzing::Accept(SaveTesting::ReadFile((corpus / seed).string())).has_value()) << seed;
    }
}

} // namespace
