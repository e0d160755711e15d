/*
 * Runs the engine's path helpers over plain strings and compares each result with a fixed
 * expectation. One table feeds four splitting functions, with a separate test for each row. A
 * second table goes through the joining function in a single loop. No state is shared, so rows can
 * be added in any order.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/IFileSystem.h"

namespace {

struct PathCase {
    std::string Path;
    std::string FileName;
    std::string NameWithoutExtension;
    std::string Extension;
    std::string Directory;
};

class PathParts : public testing::TestWithParam<PathCase> {};

// A leading dot starts an extension, so ".settings" has an empty name before it. A trailing dot
// gives an empty extension but still leaves the name: "file." becomes "file". The directory loses
// its closing separators, both of them in "a//b.txt", except that "/file.txt" keeps the root "/".
TEST_P(PathParts, SplitLikeDotNet) {
    const auto& c = GetParam();
    EXPECT_EQ(Engine::GetFileName(c.Path), c.FileName);
    EXPECT_EQ(Engine::GetFileNameWithoutExtension(c.Path), c.NameWithoutExtension);
    EXPECT_EQ(Engine::GetExtension(c.Path), c.Extension);
    EXPECT_EQ(Engine::GetDirectoryName(c.Path), c.Directory);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathParts,
    testing::Values(
        // The save file's previous copy is built from these parts: only the last dot counts.
        PathCase{"/data/garden/player_save.v2.json", "player_save.v2.json", "player_save.v2", ".json", "/data/garden"},
        PathCase{"death_recovery/morning_day_000012.json", "morning_day_000012.json", "morning_day_000012", ".json",
                 "death_recovery"},
        PathCase{"player_save", "player_save", "player_save", "", ""},
        PathCase{"dir.d/file", "file", "file", "", "dir.d"},
        PathCase{"/dir/.settings", ".settings", "", ".settings", "/dir"},
        PathCase{"/dir/file.", "file.", "file", "", "/dir"},
        PathCase{"/file.txt", "file.txt", "file", ".txt", "/"},
        PathCase{"a//b.txt", "b.txt", "b", ".txt", "a"},
        PathCase{"a/b/", "", "", "", "a/b"},
        PathCase{"/", "", "", "", ""},
        PathCase{"", "", "", "", ""}));

TEST(CombinePath, JoinsWithOneSeparator) {
    struct Case {
        std::string Left, Right, Expected;
    };
    const Case cases[] = {
        {"/data", "save.json", "/data/save.json"},
        {"/data/", "save.json", "/data/save.json"},
        {"", "save.json", "save.json"},
        {"/data", "", "/data"},
        {"/data", "/abs/save.json", "/abs/save.json"}, // a rooted right side wins
        {"rel", "sub/x", "rel/sub/x"},
    };
    for (const auto& c : cases) {
        // The loop is a single test, so the message has to say which pair failed.
        EXPECT_EQ(Engine::CombinePath(c.Left, c.Right), c.Expected) << c.Left << " + " << c.Right;
    }
}

} // namespace
