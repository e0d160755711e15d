/*
 * Runs the save service over a temporary folder and checks three results side by side: the tree in
 * memory, the coded reports and the files left on disk. Constructing the service performs the
 * load, so tests put files in place first and open it afterwards. Together the cases fix the load
 * order: the current file, then the previous copy, then the legacy file if the current one is
 * missing, and a fresh tree when none of these can be used. The remaining cases cover saving,
 * reset, quest records and the text that reports produce in the engine log.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Infrastructure/Services/PlayerSaves/EnginePlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTreeBuilders.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;
using namespace SaveTesting;
using Codes = std::vector<std::string>;

class PlayerSaveServiceTest : public ::testing::Test {
protected:
    // Acts as one game launch over whatever is in the folder. Reports are cleared first, so the
    // entries seen afterwards belong to this load and to later calls on the returned service.
    // Calling it again in the same test simulates the next launch, because the storage and the
    // files are shared.
    std::unique_ptr<PlayerSaveService> Open() {
        diagnostics.Entries.clear();
        return std::make_unique<PlayerSaveService>(storage, legacy, diagnostics, migrator, serializer, validator,
                                                   schema);
    }

    // A valid save whose coins tell it apart from others.
    std::string SaveText(int coins) {
        PlayerSaveData data;
        data.Shop->Coins = coins;
        return serializer.Serialize(data);
    }

    std::string Current() const { return folder.File("player_save.v2.json"); }
    std::string Previous() const { return folder.File("player_save.v2.previous.json"); }
    std::string Legacy() const { return folder.File("player_save.json"); }

    // Declaration order matters from here on, since members are built top to bottom. The storages
    // take paths from the folder plus the file system and clock, and the migrator and validator
    // take the schema, so those parts must stand above their users.
    TempDirectory folder;
    // Tests assign its Hook to throw on a chosen operation. GoogleTest builds a new fixture for
    // each test, so a hook cannot leak into the next one.
    FaultyFileSystem fileSystem;
    // A fixed time makes the names of set-aside copies predictable: they end in 20240305-140709
    // throughout these tests.
    Engine::FixedUtcClock clock{SampleTime()};
    LocalJsonPlayerSaveStorage storage{folder.File("player_save.v2.json"), fileSystem, clock};
    LocalJsonPlayerSaveLegacyStorage legacy{folder.File("player_save.json"), fileSystem};
    RecordingDiagnostics diagnostics;
    PlayerSaveSchema schema;
    PlayerSaveJsonSerializer serializer;
    PlayerSaveMigrator migrator{schema, serializer};
    PlayerSaveValidator validator{schema};
};

TEST_F(PlayerSaveServiceTest, WithoutFilesStartsFreshSilentlyAndWritesNothing) {
    auto service = Open();
    EXPECT_TRUE(service->Data() == PlayerSaveData{});
    EXPECT_FALSE(service->HasLoadedSave()) << "a new game";
    EXPECT_TRUE(diagnostics.Entries.empty());
    EXPECT_TRUE(FileNames(folder.Path()).empty());
    EXPECT_EQ(service->SavePath(), Current());
}

TEST_F(PlayerSaveServiceTest, OlderCurrentFileIsMigratedInMemoryOnly) {
    const std::string v3 = SaveFixtures::Read("save_v3.json");
    // The raw text is kept so that the last check can compare the file with it. Migration from
    // version 3 to 9 changes the loaded tree, while the disk keeps the old form after loading.
    WriteFile(Current(), v3);
    auto service = Open();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_MIGRATED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "Player save was migrated from version 3 to 9.");
    EXPECT_EQ(diagnostics.Entries[0].Path, Current());
    EXPECT_EQ(diagnostics.Entries[0].Severity, PlayerSaveDiagnosticSeverity::Info);
    EXPECT_EQ(service->Data().Shop->LastRestockDay, 4);
    EXPECT_TRUE(service->HasLoadedSave());
    EXPECT_EQ(ReadFile(Current()), v3);
}

TEST_F(PlayerSaveServiceTest, UnreadableCurrentFileFallsBackToPreviousCopy) {
    WriteFile(Current(), "{ not json");
    WriteFile(Previous(), SaveText(77));
    // The coin amounts identify the source of the loaded tree. Had the legacy file been used, the
    // result would be 5 instead of 77.
    WriteFile(Legacy(), SaveText(5));
    auto service = Open();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVED", "SAVE_PREVIOUS_LOADED"}));
    EXPECT_EQ(diagnostics.Entries[0].ErrorType, "InvalidDataError");
    // The previous copy is set aside as well, although it is readable here. The two names carry
    // different tags, so copies made in the same second do not collide.
    EXPECT_EQ(diagnostics.Entries[1].Message,
              "Unreadable player save was copied aside: " + folder.File("player_save.v2.unreadable-20240305-140709.json") +
                  ", " + folder.File("player_save.v2.previous.unreadable-previous-20240305-140709.json"));
    EXPECT_EQ(diagnostics.Entries[2].Message, "Previous player save was loaded after latest save failed.");
    EXPECT_EQ(diagnostics.Entries[2].Path, Previous());
    EXPECT_EQ(service->Data().Shop->Coins, 77);
    EXPECT_EQ(service->TakeUnreadableSaveCopy(), "") << "nothing was lost";
}

TEST_F(PlayerSaveServiceTest, UnreadableCurrentFileWithoutGoodPreviousStartsFreshAndIgnoresLegacy) {
    // Each row pairs the content of the previous copy with the exact sequence of report codes
    // expected from the load.
    struct Case {
        const char* Name;
        const char* Previous; // null: no previous copy
        Codes Expected;
    };
    const Case cases[] = {
        {"no previous", nullptr, {"SAVE_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVED"}},
        {"previous too new", R"({"Version": 12})",
         {"SAVE_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVED", "SAVE_PREVIOUS_LOAD_FAILED"}},
    };
    for (const auto& c : cases) {
        // A separate folder per case keeps the set-aside copies of one case out of the next. Only
        // the storages are rebuilt; the file system, clock and diagnostics come from the fixture.
        TempDirectory scratch;
        LocalJsonPlayerSaveStorage caseStorage(scratch.File("player_save.v2.json"), fileSystem, clock);
        LocalJsonPlayerSaveLegacyStorage caseLegacy(scratch.File("player_save.json"), fileSystem);
        // Valid JSON, but the validator refuses the negative coins.
        WriteFile(scratch.File("player_save.v2.json"), R"({"Version": 9, "Shop": {"Coins": -4}})");
        if (c.Previous) WriteFile(scratch.File("player_save.v2.previous.json"), c.Previous);
        WriteFile(scratch.File("player_save.json"), SaveText(5));
        // This case constructs the service directly, so the clearing that Open() does has to be
        // done by hand.
        diagnostics.Entries.clear();
        PlayerSaveService service(caseStorage, caseLegacy, diagnostics, migrator, serializer, validator, schema);
        EXPECT_EQ(diagnostics.Codes(), c.Expected) << c.Name;
        EXPECT_TRUE(service.Data() == PlayerSaveData{}) << c.Name;
        // Checking the error text shows that the validator rejected the file, not the JSON parser.
        // The first entry is the load failure because that report comes before the one about the
        // copy.
        EXPECT_NE(diagnostics.Entries[0].ErrorMessage.find("'Shop.Coins' must be at least 0"), std::string::npos);
        // The player is told once where the unread file was kept.
        const std::string kept = service.TakeUnreadableSaveCopy();
        EXPECT_EQ(kept, scratch.File("player_save.v2.unreadable-20240305-140709.json")) << c.Name;
        EXPECT_EQ(service.TakeUnreadableSaveCopy(), "") << c.Name;
    }
}

TEST_F(PlayerSaveServiceTest, MissingCurrentFileUsesPreviousCopyThenLegacyFile) {
    WriteFile(Previous(), SaveText(12));
    WriteFile(Legacy(), SaveText(5));
    {
        // A missing current file is not a load failure: there is a single report, and nothing is
        // set aside. The first launch also leaves the current file unwritten, which is why the
        // second one below goes to the previous copy again.
        auto service = Open();
        EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_PREVIOUS_LOADED"}));
        EXPECT_EQ(diagnostics.Entries[0].Message,
                  "Latest player save is missing. Previous save will be used if it is valid.");
        EXPECT_EQ(service->Data().Shop->Coins, 12);
        EXPECT_TRUE(service->HasLoadedSave());
    }
    // A previous copy that cannot be loaded is copied aside before later writes turn it over.
    WriteFile(Previous(), "garbage");
    auto service = Open();
    EXPECT_EQ(diagnostics.Codes(),
              Codes({"SAVE_PREVIOUS_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVED", "SAVE_LEGACY_IMPORTED"}));
    EXPECT_EQ(ReadFile(folder.File("player_save.v2.previous.unreadable-previous-20240305-140709.json")), "garbage");
    // The legacy file is consulted here because the current file is missing. With an unreadable
    // current file it is ignored, as the test above shows.
    EXPECT_EQ(service->Data().Shop->Coins, 5);
    EXPECT_TRUE(service->HasLoadedSave()) << "the legacy file";
}

TEST_F(PlayerSaveServiceTest, LegacyFileIsImportedAsTheCurrentFileAndLeftInPlace) {
    const std::string v1 = SaveFixtures::Read("save_v1.json");
    WriteFile(Legacy(), v1);
    {
        auto service = Open();
        EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_MIGRATED", "SAVE_LEGACY_IMPORTED"}));
        EXPECT_EQ(diagnostics.Entries[0].Path, Legacy());
        EXPECT_EQ(diagnostics.Entries[1].Path, Current());
        // The import writes the migrated tree, not the old text, so the file must equal a fresh
        // serialization of what is in memory.
        EXPECT_EQ(ReadFile(Current()), serializer.Serialize(service->Data()));
        EXPECT_EQ(ReadFile(Legacy()), v1);
    }
    // The next launch reads the new file.
    auto service = Open();
    // No reports means no second migration and no second import, even though the legacy file is
    // still there.
    EXPECT_TRUE(diagnostics.Entries.empty());
    EXPECT_EQ(service->Data().Shop->Coins, 40);
}

TEST_F(PlayerSaveServiceTest, LegacyImportFailuresAreReported) {
    WriteFile(Legacy(), SaveText(5));
    // Fails writes whose path contains the current file name and lets reads through. The substring
    // match also covers a longer name such as the same path with .tmp appended.
    fileSystem.Hook = [](std::string_view operation, const std::string& path) {
        if (operation == "WriteAllText" && path.find("player_save.v2.json") != std::string::npos) {
            throw Engine::IoError("read-only folder");
        }
    };
    {
        auto service = Open();
        EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LEGACY_IMPORT_WRITE_FAILED"}));
        EXPECT_EQ(diagnostics.Entries[0].ErrorMessage, "read-only folder");
        EXPECT_EQ(service->Data().Shop->Coins, 5); // the imported tree stays in memory
    }
    // With the hook gone, the second launch can fail only on content. The earlier write failed, so
    // there is still no current file and the import is tried again, this time on a file whose Shop
    // is an array instead of an object.
    fileSystem.Hook = nullptr;
    WriteFile(Legacy(), R"({"Version": 1, "Shop": []})");
    auto service = Open();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LEGACY_IMPORT_FAILED"}));
    EXPECT_EQ(diagnostics.Entries[0].Path, Legacy());
    EXPECT_TRUE(service->Data() == PlayerSaveData{});
}

TEST_F(PlayerSaveServiceTest, TwoUnreadableLoadsInOneSecondCopyAsideOnce) {
    WriteFile(Current(), "broken");
    Open();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVED"}));
    // The fixed clock gives this load the same copy name as the first. The copy is already there,
    // so the second load reports the failure but no new copy.
    Open();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LOAD_FAILED"}));
    EXPECT_EQ(ReadFile(folder.File("player_save.v2.unreadable-20240305-140709.json")), "broken");
}

TEST_F(PlayerSaveServiceTest, FailureToCopyAsideIsReportedAndLoadingGoesOn) {
    WriteFile(Current(), "broken");
    WriteFile(Previous(), SaveText(3));
    // Copying fails while reads still work, so the failed safeguard costs one report and the
    // previous copy still loads.
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        if (operation == "CopyFile") throw Engine::IoError("no space");
    };
    auto service = Open();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVE_FAILED", "SAVE_PREVIOUS_LOADED"}));
    EXPECT_EQ(service->Data().Shop->Coins, 3);
}

TEST_F(PlayerSaveServiceTest, SaveWritesTheValidatedTreeAndKeepsThePreviousFile) {
    auto service = Open();
    service->Data().Shop->Coins = 10;
    service->Save();
    // The second save turns the first file into the previous copy, so afterwards the disk holds 20
    // as current and 10 as previous.
    service->Data().Shop->Coins = 20;
    service->Save();
    EXPECT_EQ(ReadFile(Current()), serializer.Serialize(service->Data()));
    EXPECT_EQ(serializer.Deserialize(ReadFile(Previous()))->Shop->Coins, 10);
    EXPECT_TRUE(diagnostics.Entries.empty());
}

TEST_F(PlayerSaveServiceTest, InvalidTreeIsNotWrittenAndTheFailureIsReportedAndThrown) {
    auto service = Open();
    service->Data().Shop->Coins = 10;
    service->Save();
    const std::string before = ReadFile(Current());
    service->Data().Shop->Coins = -1;
    EXPECT_THROW(service->Save(), Engine::InvalidDataError);
    // ASSERT stops the test if the report is missing, because the next lines index the first
    // entry.
    ASSERT_EQ(diagnostics.Codes(), Codes({"SAVE_WRITE_FAILED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "Player save could not be written.");
    EXPECT_EQ(diagnostics.Entries[0].ErrorMessage, "Player save field 'Shop.Coins' must be at least 0, but was -1.");
    EXPECT_EQ(ReadFile(Current()), before);
    // A refused save does not roll the tree back: the bad value stays in memory while the file
    // keeps the 10 coins.
    EXPECT_EQ(service->Data().Shop->Coins, -1);
}

TEST_F(PlayerSaveServiceTest, DiskFailureOnSaveIsReportedAndThrown) {
    auto service = Open();
    // Installed after opening, with a valid tree, so the failure comes from the disk write and not
    // from validation.
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        if (operation == "WriteAllText") throw Engine::IoError("disk full");
    };
    EXPECT_THROW(service->Save(), Engine::IoError);
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_WRITE_FAILED"}));
    EXPECT_EQ(diagnostics.Entries[0].ErrorType, "IoError");
}

TEST_F(PlayerSaveServiceTest, ResetDeletesCurrentAndLegacyFilesAndKeepsAFreshTree) {
    auto service = Open();
    service->Data().Shop->Coins = 9;
    service->Save();
    // Saving twice leaves both a current and a previous file, so the reset has both to remove.
    service->Save();
    WriteFile(Current() + ".tmp", "x");
    for (const char* name : {"player_save.json", "player_save.json.tmp", "player_save.previous.json",
                             "player_save.previous.json.tmp", "player_save.v2.unreadable-20240101-000000.json"}) {
        WriteFile(folder.File(name), "x");
    }
    service->ResetSave();
    EXPECT_TRUE(service->Data() == PlayerSaveData{});
    EXPECT_FALSE(service->HasLoadedSave());
    // Copies set aside from unreadable saves survive a reset; the current, previous, legacy and
    // temporary files do not.
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>({"player_save.v2.unreadable-20240101-000000.json"}));
}

TEST_F(PlayerSaveServiceTest, ResetFailureIsReportedAndThrownWithTheFreshTreeKept) {
    auto service = Open();
    service->Data().Shop->Coins = 9;
    service->Save();
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        if (operation == "DeleteFile") throw Engine::IoError("busy");
    };
    // The exception reaches the caller, yet the tree is already fresh, so a failed deletion does
    // not bring the 9 coins back.
    EXPECT_THROW(service->ResetSave(), Engine::IoError);
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_DELETE_FAILED"}));
    EXPECT_TRUE(service->Data() == PlayerSaveData{});
}

TEST_F(PlayerSaveServiceTest, QuestProgressIsFoundOrMadeByExactId) {
    auto service = Open();
    EXPECT_EQ(service->TryGetQuestProgress(""), nullptr);
    EXPECT_EQ(service->TryGetQuestProgress("Day1Tutorial"), nullptr);

    auto& created = service->GetOrCreateQuestProgress("Day1Tutorial", "Day one");
    // A new record starts at step -1, the lowest index the validator accepts.
    EXPECT_EQ(created.CurrentStepIndex, -1);
    EXPECT_EQ(created.QuestName, "Day one");
    created.CurrentStepProgress = 4;

    // A second request for the same id returns the stored record: progress stays at 4 and the list
    // keeps one entry, but the name is overwritten by the new argument.
    auto& again = service->GetOrCreateQuestProgress("Day1Tutorial", "Renamed");
    EXPECT_EQ(again.CurrentStepProgress, 4);
    EXPECT_EQ(again.QuestName, "Renamed");
    EXPECT_EQ(service->Data().QuestProgress->size(), 1u);
    // Ids match by exact case, so the lowercase spelling finds nothing.
    EXPECT_EQ(service->TryGetQuestProgress("day1tutorial"), nullptr);
    EXPECT_EQ(service->TryGetQuestProgress("Day1Tutorial"), &again);

    // Catching by hand allows the message to be checked. ADD_FAILURE covers the path where nothing
    // is thrown, and the input shows that whitespace alone counts as empty.
    try {
        service->GetOrCreateQuestProgress(" \t", "x");
        ADD_FAILURE();
    } catch (const Engine::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Quest id cannot be empty.");
    }
}

TEST_F(PlayerSaveServiceTest, ShortFormUsesTheStandardPartsAndNoLegacyFile) {
    WriteFile(Legacy(), SaveText(5));
    Engine::CaptureLogScope log;
    // This constructor gets no legacy storage, so the 5 coins in the legacy file must not show up
    // in the tree.
    PlayerSaveService service(storage, &diagnostics);
    EXPECT_TRUE(service.Data() == PlayerSaveData{});
    WriteFile(Current(), "broken");
    // Reload goes through the load again on the same instance. The entries were not cleared in
    // between, so having exactly two codes also proves that construction reported nothing.
    service.Reload();
    EXPECT_EQ(diagnostics.Codes(), Codes({"SAVE_LOAD_FAILED", "SAVE_UNREADABLE_PRESERVED"}));

    // Without a diagnostics sink the reports go to the engine log.
    PlayerSaveService logging(storage);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[SAVE][Error][SAVE_LOAD_FAILED] path=\"" + Current() + "\""));
}

TEST(EnginePlayerSaveDiagnosticsTest, WritesOneCodedLinePerReport) {
    using Severity = PlayerSaveDiagnosticSeverity;
    const Engine::InvalidDataError error("Player save JSON is empty.");
    EXPECT_EQ(EnginePlayerSaveDiagnostics::FormatLine(Severity::Error, "SAVE_LOAD_FAILED", "Could not load.", "/d/s.json",
                                                      &error),
              "[SAVE][Error][SAVE_LOAD_FAILED] path=\"/d/s.json\" Could not load. "
              "exception=\"InvalidDataError: Player save JSON is empty.\"");
    // Shows the fallbacks: a blank code becomes UNKNOWN, an empty message becomes a fixed text,
    // and an empty path or null error leaves its part out of the line.
    EXPECT_EQ(EnginePlayerSaveDiagnostics::FormatLine(Severity::Warning, " ", "", "", nullptr),
              "[SAVE][Warning][UNKNOWN] No message.");

    Engine::CaptureLogScope log;
    EnginePlayerSaveDiagnostics diagnostics;
    // The report's severity selects the log level, so all three are sent and looked up at their
    // own level.
    diagnostics.Report(Severity::Info, "SAVE_MIGRATED", "migrated", "p", nullptr);
    diagnostics.Report(Severity::Warning, "SAVE_PREVIOUS_LOADED", "previous", "p", nullptr);
    diagnostics.Report(Severity::Error, "SAVE_WRITE_FAILED", "failed", "p", &error);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[SAVE][Info][SAVE_MIGRATED] path=\"p\" migrated"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[SAVE][Warning][SAVE_PREVIOUS_LOADED]"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[SAVE][Error][SAVE_WRITE_FAILED]"));
}

} // namespace
