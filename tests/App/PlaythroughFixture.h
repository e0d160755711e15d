#pragma once
// The real executable played headless on a data folder of the test's own, with a committed
// input script from Playthroughs/: its output, and the save it left behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TestSupport {

class PlaythroughTest : public ::testing::Test {
protected:
    PlaythroughTest()
        : data(std::filesystem::temp_directory_path() /
               ("garden-playthrough-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
    }
    ~PlaythroughTest() override { std::filesystem::remove_all(data); }

    struct Run {
        int Exit = -1;
        std::string Output;
        // How many lines of the output are exactly this.
        int Lines(const std::string& line) const {
            int found = 0;
            std::size_t at = 0;
            while ((at = Output.find(line + "\n", at)) != std::string::npos) {
                if (at == 0 || Output[at - 1] == '\n') ++found;
                at += line.size() + 1;
            }
            return found;
        }
        bool Has(const std::string& text) const { return Output.find(text) != std::string::npos; }
    };

    // Plays the script for that many frames on this test's data folder, output and errors
    // folded together. Under a fixed seed unless told one: a script aims at where things
    // fell, and under some seeds a corpse drops out of its reach.
    Run Play(const std::string& script, int frames, const std::string& more = "") const {
        const std::string seeded = more.find("--seed") == std::string::npos ? more + " --seed 1" : more;
        return Finish(Start(script, frames, seeded, data));
    }
    // The same in steps, so that runs on other folders can play side by side.
    static FILE* Start(const std::string& script, int frames, const std::string& more, const std::filesystem::path& folder) {
        const std::string path = std::string(GARDEN_TEST_DATA_DIR) + "/App/Playthroughs/" + script;
        const std::string command = std::string("'") + GARDEN_EXECUTABLE + "' --headless --frames " +
                                    std::to_string(frames) + " --data-dir '" + folder.string() + "' --input-script '" +
                                    path + "' " + more + " 2>&1";
        return ::popen(command.c_str(), "r");
    }
    static Run Finish(FILE* pipe) {
        Run run;
        if (pipe == nullptr) return run;
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.Output += buffer;
        const int status = ::pclose(pipe);
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    // The save the last run left behind.
    nlohmann::json Save() const { return nlohmann::json::parse(SaveBytes(data), nullptr, false); }
    static std::string SaveBytes(const std::filesystem::path& folder) {
        std::ifstream in(folder / "player_save.v2.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every run ends cleanly, with nothing logged as going wrong.
    static void ExpectClean(const Run& run) {
        EXPECT_EQ(run.Exit, 0) << run.Output;
        for (const char* bad : {"[Error]", "[Exception]", "[Warning]"}) {
            EXPECT_FALSE(run.Has(bad)) << run.Output;
        }
    }
    std::string CheckpointLine() const {
        return "[SAVE][Info][DEATH_CHECKPOINT_SAVED] path=\"" + (data / "death_recovery/morning_day_000001.json").string() +
               "\" Morning recovery checkpoint for day 1 was saved.";
    }

    const std::filesystem::path data;
};

} // namespace TestSupport
