// What garden checks before its first frame: the data folder, the screenshot file and its
// content. The checks alone, then on the real executable, which must stop at once with a
// message naming the folder or file and a non-zero exit, as bad options do.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "App/StartupChecks.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder that holds one ordinary file and is removed afterwards. The
// process id in its name keeps test processes running at the same time apart. Tests in one process
// reuse the same path in turn, which works because the destructor empties it between them.
class StartupChecksTest : public ::testing::Test {
protected:
    StartupChecksTest() : scratch(fs::temp_directory_path() / ("garden-startup-checks-" + std::to_string(::getpid()))) {
        fs::create_directories(scratch);
        // The text matters as well as the file: the screenshot test reads its first letter back to
        // see that the file was not emptied.
        std::ofstream(scratch / "a-file") << "not a folder";
    }
    // remove_all deletes symbolic links without following them, so the links to /dev/zero made by
    // some tests go and the device stays.
    ~StartupChecksTest() override { fs::remove_all(scratch); }

    // Exit stays -1 when the program could not be started or did not end by exiting. Real exit
    // codes run from 0 to 255, so -1 can never match an expected one.
    struct Run {
        int Exit = -1;
        std::string Output;
    };
    // Runs the executable through the shell with stderr folded into the output.
    static Run Garden(const std::string& executable, const std::string& arguments, const std::string& environment = "") {
        // The environment text lands among env's own arguments, so it can hold assignments such as
        // HOME=/x as well as removals such as "-u DISPLAY". The executable is quoted here, but the
        // arguments go to the shell as they are, so callers quote their own paths.
        const std::string command = "env " + environment + " '" + executable + "' " + arguments + " 2>&1";
        Run run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.Output += buffer;
        const int status = ::pclose(pipe);
        // pclose gives a wait status, not the exit code: on Linux a program that exits with 2
        // arrives here as 512, and WEXITSTATUS turns that back into 2.
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path scratch;
};

TEST_F(StartupChecksTest, UnusableDataFoldersAreNamedWithTheReason) {
    struct Case {
        std::string Folder;
        const char* Reason; // empty: usable
    };
    // The rows are plain strings, so building the table touches no disk. The folders and links
    // they name are made below, before the loop. The /proc rows rely on a file system that refuses
    // new entries even to root, where removed write permissions would not stop a test run as root.
    const Case cases[] = {
        {(scratch / "new/deeper").string(), ""},
        {scratch.string(), ""},
        {(scratch / "a-file").string(), "is a file, not a folder"},
        {(scratch / "a-file/below").string(), "cannot be created"},
        {"/proc/garden-data", "cannot be created"},
        {"/proc", "cannot be written"},
        {"", "is not set"},
        {(scratch / "save-folder").string(), "holds 'player_save.v2.json', which is a folder"},
        {(scratch / "save-device").string(), "holds 'player_save.v2.json', which is not a regular file"},
        {(scratch / "previous-folder").string(), "holds 'player_save.v2.previous.json', which is a folder"},
        {(scratch / "legacy-folder").string(), "holds 'player_save.json', which is a folder"},
        {(scratch / "linked-save").string(), ""},
    };
    fs::create_directories(scratch / "save-folder/player_save.v2.json");
    fs::create_directories(scratch / "save-device");
    // A link gives a save that exists but is not a regular file, without the rights needed to
    // create a device. Reading it would never end.
    fs::create_symlink("/dev/zero", scratch / "save-device/player_save.v2.json");
    fs::create_directories(scratch / "previous-folder/player_save.v2.previous.json");
    fs::create_directories(scratch / "legacy-folder/player_save.json");
    fs::create_directories(scratch / "linked-save");
    // The counterpart of the row above: a link that leads to a regular file is accepted. The
    // target's text is no valid save, so the check judges the kind of file and not its content.
    fs::create_symlink(scratch / "a-file", scratch / "linked-save/player_save.v2.json");
    for (const Case& c : cases) {
        const std::string problem = App::DataFolderProblem(c.Folder);
        if (*c.Reason == '\0') {
            EXPECT_EQ(problem, "") << c.Folder;
        } else {
            // rfind with position 0 can match at the start alone, so this means "begins with". The
            // problem may go on with further detail after the reason.
            EXPECT_EQ(problem.rfind(c.Reason, 0), 0u) << c.Folder << ": " << problem;
        }
    }
    // The first row named two levels that did not exist; the check itself has to create both.
    EXPECT_TRUE(fs::is_directory(scratch / "new/deeper"));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "new/deeper"), fs::directory_iterator()), 0)
        << "the probe file is gone";
}

TEST_F(StartupChecksTest, ScreenshotFilesThatCannotBeWrittenAreNamedWithTheReason) {
    EXPECT_EQ(App::OutputFileProblem((scratch / "shot.png").string()), "");
    EXPECT_FALSE(fs::exists(scratch / "shot.png")) << "the check leaves no empty file behind";
    EXPECT_EQ(App::OutputFileProblem((scratch / "a-file").string()), "");
    // Had the check opened the file in a way that truncates it, get() would return end-of-file
    // instead of the 'n' of "not a folder".
    EXPECT_EQ(std::ifstream(scratch / "a-file").get(), 'n') << "an existing file is left as it was";
    EXPECT_EQ(App::OutputFileProblem(scratch.string()), "is a folder");
    // Unlike the data folder, a missing parent folder is not created for a screenshot; it is
    // reported.
    EXPECT_EQ(App::OutputFileProblem((scratch / "missing/shot.png").string()).rfind("cannot be written", 0), 0u);
}

TEST_F(StartupChecksTest, TheGameStopsAtOnceNamingWhatItCannotUse) {
    const std::string garden = GARDEN_EXECUTABLE;
    // Rows that test something else pass this usable folder, so that the data folder cannot be
    // what stops the run.
    const std::string data = "--data-dir '" + (scratch / "data").string() + "'";
    struct Case {
        const char* Name;
        std::string Arguments;
        std::string Environment;
        // The rows expect 2 for a folder, file or script that cannot be used, 3 when there is no
        // display for the window, and 0 for a run that works.
        int Exit;
        std::string Message;
    };
    std::ofstream(scratch / "bad.txt") << "0 KeyDown W\n3 KeyDown Banana\n";
    fs::create_directories(scratch / "save-folder/player_save.v2.json");
    fs::create_directories(scratch / "save-device");
    fs::create_symlink("/dev/zero", scratch / "save-device/player_save.v2.json");
    // The unwritable home row removes XDG_DATA_HOME so that the default folder is built from HOME.
    // The screenshot row runs without --headless and still expects 2, so on a machine with no
    // display the file has to be reported before the display is.
    const Case cases[] = {
        {"a file as the data folder", "--headless --frames 1 --data-dir '" + (scratch / "a-file").string() + "'", "", 2,
         "the data folder '" + (scratch / "a-file").string() + "' is a file, not a folder"},
        {"an unwritable home", "--headless --frames 1", "-u XDG_DATA_HOME HOME=/proc/garden-home", 2,
         "the data folder '/proc/garden-home/.local/share/garden' cannot be created"},
        {"a screenshot into a missing folder", "--frames 1 --screenshot '" + (scratch / "missing/shot.png").string() + "' " + data,
         "", 2, "the screenshot file '" + (scratch / "missing/shot.png").string() + "' cannot be written"},
        {"a missing input script", "--headless --frames 1 --input-script '" + (scratch / "none.txt").string() + "' " + data,
         "", 2, "the input script '" + (scratch / "none.txt").string() + "' cannot be read: No such file or directory"},
        {"a folder as the input script", "--headless --frames 1 --input-script '" + scratch.string() + "' " + data, "", 2,
         "the input script '" + scratch.string() + "' is a folder"},
        {"an endless input script", "--headless --frames 1 --input-script /dev/zero " + data, "", 2,
         "the input script '/dev/zero' is larger than 16 MB"},
        {"a folder as the save", "--headless --frames 1 --data-dir '" + (scratch / "save-folder").string() + "'", "", 2,
         "holds 'player_save.v2.json', which is a folder"},
        {"a device as the save", "--headless --frames 1 --data-dir '" + (scratch / "save-device").string() + "'", "", 2,
         "holds 'player_save.v2.json', which is not a regular file"},
        {"a window where no display is named", "--frames 1 " + data, "-u DISPLAY -u WAYLAND_DISPLAY", 3,
         "There seems to be no display here"},
        {"a broken input script", "--headless --frames 1 --input-script '" + (scratch / "bad.txt").string() + "' " + data,
         "", 2, "is not valid: Input script line 2: unknown key 'Banana'"},
        {"a recording into a missing folder",
         "--headless --frames 1 --record-input '" + (scratch / "missing/input.txt").string() + "' " + data, "", 2,
         "the input recording '" + (scratch / "missing/input.txt").string() + "' cannot be written"},
        {"a good run", "--headless --frames 1 " + data, "", 0, ""},
    };
    for (const Case& c : cases) {
        const Run run = Garden(garden, c.Arguments, c.Environment);
        EXPECT_EQ(run.Exit, c.Exit) << c.Name << ":\n" << run.Output;
        // The good run has no message to look for; its exit code is the whole check.
        if (!c.Message.empty()) {
            EXPECT_NE(run.Output.find(c.Message), std::string::npos) << c.Name << ":\n" << run.Output;
        }
    }
}

// Saves the game cannot take as they are, continued through the real executable: each run
// ends by itself with exit 0, the save is kept or rewritten whole, and no partial file is
// left behind.
TEST_F(StartupChecksTest, CraftedSavesLoadOrFailCleanly) {
    // Read once and used as the base of all the cases below. If the file were missing the text
    // would be empty, and the searches in replace would fail the test.
    const std::string fresh = [] {
        std::ifstream in(std::string(GARDEN_TEST_DATA_DIR) + "/../fuzz/corpus/fresh_v9.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    // Changes the first match and leaves the rest of the save alone. The text must match down to
    // its line breaks and indentation; when it does not, a failure is recorded, so a changed save
    // format cannot quietly turn a crafted case into a plain one.
    const auto replace = [&fresh](const std::string& from, const std::string& to) {
        std::string text = fresh;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* Name;
        std::string Save;
        const char* Limit; // a file-size limit in KB for the run, or empty
        std::string Message;
        const char* Kept; // found in the save after the run; empty: the save is unchanged
    };
    // 2147483647 is the largest 32-bit signed integer, and hour 23.99 is 36 game seconds before
    // midnight, so one more day would overflow; the save must still hold that day. The bad slot
    // must be gone, leaving an empty list, and the far pose must give way to an X of -2.5. The
    // last row is a sound save whose rewriting fails, so the old one has to survive.
    const Case cases[] = {
        {"the last day before midnight", replace("\"DayIndex\": 1,\n    \"Hour\": 5.0", "\"DayIndex\": 2147483647,\n    \"Hour\": 23.99"),
         "", "", "\"DayIndex\": 2147483647"},
        {"a slot the inventory does not have",
         replace("\"Slots\": []", "\"Slots\": [{\"SlotIndex\": 1000000, \"ItemId\": \"fertile_soil\", \"Amount\": 1, \"Quality\": 0}]"),
         "", "Inventory.Slots[0].SlotIndex is 1000000", "\"Slots\": []"},
        {"a pose far below the garden",
         replace("\"HasTransform\": false,\n    \"Position\": {\n      \"X\": 0.0,\n      \"Y\": 0.0,",
                 "\"HasTransform\": true,\n    \"Position\": {\n      \"X\": 3.0,\n      \"Y\": -10000000.0,"),
         "", "Save: Player.Position (3, -1e+07, 0) lies outside the garden", "\"X\": -2.5"},
        {"a file-size limit below the save", fresh, "4", "File too large", ""},
    };
    const std::string script = std::string(GARDEN_TEST_DATA_DIR) + "/App/Playthroughs/continue.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path data = scratch / "crafted";
        // Each case starts from an empty folder, so a save or partial file from the case before
        // cannot affect its result.
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / "player_save.v2.json") << c.Save;
        // ulimit is a shell builtin and its limit is inherited by what the shell starts. The
        // command therefore goes through its own sh, which sets the limit and then becomes the
        // game through exec, leaving the test process unlimited.
        const std::string limit = *c.Limit ? std::string("ulimit -f ") + c.Limit + "; " : std::string();
        const std::string command = "sh -c \"" + limit + "exec '" + std::string(GARDEN_EXECUTABLE) +
                                    "' --headless --frames 400 --data-dir '" + data.string() + "' --input-script '" +
                                    script + "'\" 2>&1";
        Run run;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.Output += buffer;
            const int status = ::pclose(pipe);
            run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        EXPECT_EQ(run.Exit, 0) << run.Output;
        if (!c.Message.empty()) {
            EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
        }
        std::ifstream in(data / "player_save.v2.json");
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With no text to look for, the file must equal the one written before the run byte for
        // byte.
        if (*c.Kept == '\0') {
            EXPECT_EQ(kept, c.Save);
        } else {
            EXPECT_NE(kept.find(c.Kept), std::string::npos) << kept;
        }
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
        }
    }
}

// A replayed script comes back out of the recorder of the same run as it went in: the
// timeline reaches the game frame by frame through the real executable.
TEST_F(StartupChecksTest, AReplayedInputScriptIsRecordedAsItWasGiven) {
    // Two events share frame 5, so their order within a frame is checked too, and 12.5 and -3 must
    // come back written the same way. The heading line is part of the comparison. The last event
    // is at frame 20 of the 40 run, which leaves time for all of them to be played.
    const std::string script = "# garden input script: <frame> <event> <values>\n"
                               "0 KeyDown W\n"
                               "5 MouseMotion 640 360 12.5 -3\n"
                               "5 MouseButtonDown 0 640 360\n"
                               "6 MouseButtonUp 0 640 360\n"
                               "9 KeyUp W\n"
                               "12 TouchBegan 1 100 200\n"
                               "14 TouchEnded 1 110 200\n"
                               "20 ReleaseAll\n";
    std::ofstream(scratch / "play.txt") << script;
    const fs::path kept = scratch / "kept.txt";
    const Run run = Garden(GARDEN_EXECUTABLE, "--headless --frames 40 --data-dir '" + (scratch / "data").string() +
                                                  "' --input-script '" + (scratch / "play.txt").string() +
                                                  "' --record-input '" + kept.string() + "'");
    // Stops here on a failed run, since comparing its recording would add nothing but noise.
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::ifstream in(kept);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, script);
}

// Moved away from its build, the game names the content folders it looked for.
TEST_F(StartupChecksTest, AMovedGameWithoutItsContentNamesTheFolders) {
    const fs::path original = GARDEN_EXECUTABLE;
    // A hard link beside the build stays on its file system and costs no copy.
    const fs::path moved = original.parent_path() / ("moved-" + std::to_string(::getpid()));
    // This folder lies outside scratch, so the fixture does not clean it up; the test removes it
    // itself once the run has ended.
    fs::create_directories(moved);
    std::error_code error;
    // Passing the error code keeps a refused link from throwing, so the copy below can take its
    // place.
    fs::create_hard_link(original, moved / "garden", error);
    if (error) fs::copy_file(original, moved / "garden");
    const Run run = Garden((moved / "garden").string(), "--headless --frames 1 --data-dir '" + (scratch / "data").string() + "'");
    fs::remove_all(moved);
    EXPECT_EQ(run.Exit, 3) << run.Output;
    EXPECT_NE(run.Output.find("the game's content is missing"), std::string::npos) << run.Output;
    // The folder named must be the one beside the moved executable, not the one in the build it
    // came from.
    EXPECT_NE(run.Output.find("'" + (moved / "Content").string() + "'"), std::string::npos) << run.Output;
}

} // namespace
