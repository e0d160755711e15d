/*
 * Tests the storage that keeps a player save as a current file plus one previous copy, and the two
 * legacy storages beside it. The fixture supplies a temporary folder, a clock that stands still
 * until advanced, and a file system whose hook receives an operation name and path and can throw
 * to make that operation fail. A typical test writes through the storage, sets the hook, writes
 * again, and then compares the names and texts left on disk. The hook stays in force until
 * replaced, so writes that prepare the starting state must run before it is set or after it is
 * cleared.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/EmptyPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;
using namespace SaveTesting;
using Names = std::vector<std::string>;

// Members are built in the order they are declared. The storage comes last because its initializer
// uses the folder, the file system and the clock; moved above them, it would work with objects
// that do not exist yet.
class LocalJsonPlayerSaveStorageTest : public ::testing::Test {
protected:
    // The expected paths are spelled out here instead of being asked of the storage, so a change
    // in its naming scheme makes tests fail.
    std::string Current() const { return folder.File("saves/player_save.v2.json"); }
    std::string Previous() const { return folder.File("saves/player_save.v2.previous.json"); }
    // Tests compare this list whole, so a stray temporary file fails an expectation just as a
    // missing save does.
    std::vector<std::string> Files() const { return FileNames(folder.File("saves")); }

    TempDirectory folder;
    FaultyFileSystem fileSystem;
    Engine::FixedUtcClock clock{SampleTime()};
    LocalJsonPlayerSaveStorage storage{folder.File("saves/player_save.v2.json"), fileSystem, clock};
};

TEST_F(LocalJsonPlayerSaveStorageTest, NamesItsPreviousCopyBeforeTheExtension) {
    EXPECT_EQ(storage.Location(), Current());
    EXPECT_EQ(storage.PreviousLocation(), Previous());
    // Without an extension the marker goes at the very end; with one it goes in front of it, so
    // the copy keeps its .json ending.
    EXPECT_EQ(LocalJsonPlayerSaveStorage::PreviousPathOf("/data/save"), "/data/save.previous");
    EXPECT_EQ(LocalJsonPlayerSaveStorage::PreviousPathOf("player_save.json"), "player_save.previous.json");
}

TEST_F(LocalJsonPlayerSaveStorageTest, RefusesABlankPath) {
    Engine::LocalFileSystem local;
    // A path of spaces must be refused like an empty one, with the same message.
    for (const char* path : {"", "  "}) {
        try {
            LocalJsonPlayerSaveStorage bad(path, local, clock);
            ADD_FAILURE() << "accepted '" << path << "'";
        } catch (const Engine::ArgumentError& error) {
            EXPECT_STREQ(error.what(), "Save path cannot be empty.");
        }
    }
    EXPECT_THROW(LocalJsonPlayerSaveLegacyStorage("", local), Engine::ArgumentError);
}

TEST_F(LocalJsonPlayerSaveStorageTest, AtomicWriteKeepsTheReplacedFileAsPreviousCopy) {
    // There is nothing to replace on the first write, so no previous copy may appear yet.
    storage.WriteAllTextAtomic("first");
    EXPECT_EQ(Files(), Names({"player_save.v2.json"}));
    EXPECT_FALSE(storage.ExistsPrevious());

    storage.WriteAllTextAtomic("second");
    // One older generation is kept: after the third write the previous copy holds "second", and
    // "first" is gone.
    storage.WriteAllTextAtomic("third");
    EXPECT_EQ(Files(), Names({"player_save.v2.json", "player_save.v2.previous.json"}));
    EXPECT_EQ(storage.ReadAllText(), "third");
    EXPECT_EQ(storage.ReadPreviousAllText(), "second");
}

TEST_F(LocalJsonPlayerSaveStorageTest, AtomicWriteFallsBackToCopyAndMoveWithoutAtomicReplace) {
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        // This error type is the signal to fall back. The first write finds no file to replace, so
        // it is the second one that has to produce both files by copying and moving.
        if (operation == "ReplaceFile") throw Engine::ReplaceNotSupportedError("no atomic replace here");
    };
    storage.WriteAllTextAtomic("first");
    storage.WriteAllTextAtomic("second");
    EXPECT_EQ(storage.ReadAllText(), "second");
    EXPECT_EQ(storage.ReadPreviousAllText(), "first");
    EXPECT_EQ(Files(), Names({"player_save.v2.json", "player_save.v2.previous.json"}));
}

TEST_F(LocalJsonPlayerSaveStorageTest, AtomicWritePassesOtherReplaceErrorsOnAndKeepsTheFile) {
    storage.WriteAllTextAtomic("good");
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        if (operation == "ReplaceFile") throw Engine::IoError("disk full");
    };
    // An ordinary I/O error must not trigger the copy-and-move fallback; it reaches the caller,
    // and the current file keeps its old text.
    EXPECT_THROW(storage.WriteAllTextAtomic("lost"), Engine::IoError);
    EXPECT_EQ(storage.ReadAllText(), "good");
    // The new text stays in the temporary file until the next write replaces it.
    EXPECT_EQ(ReadFile(Current() + ".tmp"), "lost");
}

// A write or flush that fails part-way (a full disk, a file-size limit) leaves a partial
// file behind; it must go, or it keeps the space the next write needs.
TEST_F(LocalJsonPlayerSaveStorageTest, AFailedWriteLeavesNoPartialTemporary) {
    // A case names the operation to break and the end of the path it must act on. The last two
    // fields choose whether atomic replace is unavailable, which is what leads to the CopyFile
    // step, and whether the recovery call is used instead of the normal write.
    struct Case {
        const char* name;
        const char* failingOperation;
        const char* failingSuffix;
        bool replaceUnsupported;
        bool recovery;
    };
    const Case cases[] = {
        {"the new text", "WriteAllText", ".tmp", false, false},
        {"the previous copy's copy", "CopyFile", ".previous.json.tmp", true, false},
        {"the recovery's replacement", "WriteAllText", ".replacement.tmp", false, true},
        {"the recovery's previous copy", "WriteAllText", ".previous.json.tmp", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault of the case before is still set here and would break the preparing writes, so
        // it is cleared first.
        fileSystem.Hook = nullptr;
        storage.Delete();
        // Two equal writes put "good" in both the current file and the previous copy, so the
        // checks below hold for every case, whichever file was being prepared when the fault
        // struck.
        storage.WriteAllTextAtomic("good");
        storage.WriteAllTextAtomic("good");
        fileSystem.Hook = [&](std::string_view operation, const std::string& path) {
            if (operation == "ReplaceFile" && c.replaceUnsupported) throw Engine::ReplaceNotSupportedError("no replace");
            const std::string suffix = c.failingSuffix;
            // The length test must come before the subtraction: sizes are unsigned, so a path
            // shorter than the suffix would wrap round to a huge offset and compare would throw
            // out_of_range.
            if (operation != c.failingOperation || path.size() < suffix.size() ||
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
                return;
            }
            // The half-written file is created by hand before throwing. Throwing alone would leave
            // nothing behind, and the test would pass even if the storage cleaned nothing up.
            WriteFile(path, "half");
            throw Engine::IoError("File too large");
        };
        if (c.recovery) {
            EXPECT_THROW(storage.ReplaceAllTextAtomic("lost"), Engine::IoError);
        } else {
            EXPECT_THROW(storage.WriteAllTextAtomic("lost"), Engine::IoError);
        }
        // No name ending in .tmp may remain, and neither kept file may have taken on the new text.
        EXPECT_EQ(Files(), Names({"player_save.v2.json", "player_save.v2.previous.json"}));
        EXPECT_EQ(ReadFile(Current()), "good");
        EXPECT_EQ(ReadFile(Previous()), "good");
    }
}

// A replace killed between making the backup name and the rename leaves the previous copy
// as a second name of the current file.
TEST_F(LocalJsonPlayerSaveStorageTest, AtomicWriteRecoversFromAReplaceKilledHalfWay) {
    storage.WriteAllTextAtomic("first");
    storage.WriteAllTextAtomic("second");
    ::unlink(Previous().c_str());
    // A hard link rebuilds the interrupted state: both names now lead to one file holding
    // "second". The rest of the test means nothing without it, hence ASSERT.
    ASSERT_EQ(::link(Current().c_str(), Previous().c_str()), 0);
    storage.WriteAllTextAtomic("third");
    EXPECT_EQ(storage.ReadAllText(), "third");
    EXPECT_EQ(storage.ReadPreviousAllText(), "second");

    // A previous copy that differs is never dropped to make a failing replace work.
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        if (operation == "ReplaceFile") throw Engine::IoError("disk full");
    };
    // Now the current file is "third" and the previous copy "second". They differ, so the error
    // must come through with the older copy still in place.
    EXPECT_THROW(storage.WriteAllTextAtomic("fourth"), Engine::IoError);
    EXPECT_EQ(storage.ReadPreviousAllText(), "second");
}

TEST_F(LocalJsonPlayerSaveStorageTest, RecoveryReplaceLeavesTheSameTextInBothFiles) {
    // Unlike the normal write, this call fills the previous copy as well, even when no save
    // existed before.
    storage.ReplaceAllTextAtomic("restored");
    EXPECT_EQ(storage.ReadAllText(), "restored");
    EXPECT_EQ(storage.ReadPreviousAllText(), "restored");

    // This leaves "later" and "restored" on disk, so the next call has to overwrite two different
    // texts, this time without atomic replace.
    storage.WriteAllTextAtomic("later");
    fileSystem.Hook = [](std::string_view operation, const std::string&) {
        if (operation == "ReplaceFile") throw Engine::ReplaceNotSupportedError("no atomic replace here");
    };
    storage.ReplaceAllTextAtomic("again");
    EXPECT_EQ(storage.ReadAllText(), "again");
    EXPECT_EQ(storage.ReadPreviousAllText(), "again");
    EXPECT_EQ(Files(), Names({"player_save.v2.json", "player_save.v2.previous.json"}));
}

TEST_F(LocalJsonPlayerSaveStorageTest, DeleteRemovesTheFileItsTemporaryAndPreviousCopyOnly) {
    storage.WriteAllTextAtomic("a");
    storage.WriteAllTextAtomic("b");
    WriteFile(Current() + ".tmp", "half");
    WriteFile(Current() + ".replacement.tmp", "kept");
    WriteFile(folder.File("saves/player_save.v2.unreadable-20240101-000000.json"), "kept");
    // The temporary of a normal write goes too, while the recovery's replacement file and the
    // time-stamped copies are left alone. A second call finds nothing to delete and must not
    // throw.
    storage.Delete();
    EXPECT_EQ(Files(), Names({"player_save.v2.json.replacement.tmp", "player_save.v2.unreadable-20240101-000000.json"}));
    EXPECT_NO_THROW(storage.Delete());
}

TEST_F(LocalJsonPlayerSaveStorageTest, UnreadableCopiesAreTimeStampedAndNeverOverwritten) {
    storage.WriteAllTextAtomic("old");
    storage.WriteAllTextAtomic("broken");
    // A blank reason falls back to "unreadable" in the file names. The copy of the previous file
    // also gets "-previous" after the reason.
    const auto copies = storage.PreserveUnreadableCopies(" ");
    const Names expected = {folder.File("saves/player_save.v2.unreadable-20240305-140709.json"),
                            folder.File("saves/player_save.v2.previous.unreadable-previous-20240305-140709.json")};
    EXPECT_EQ(copies, expected);
    EXPECT_EQ(ReadFile(expected[0]), "broken");
    EXPECT_EQ(ReadFile(expected[1]), "old");

    // Within the same second the copies exist already: nothing is copied over them.
    storage.WriteAllTextAtomic("newer");
    EXPECT_TRUE(storage.PreserveUnreadableCopies("unreadable").empty());
    EXPECT_EQ(ReadFile(expected[0]), "broken");
    EXPECT_EQ(ReadFile(expected[1]), "old");

    // One second later the stamp ends in 140710 instead of 140709, so both names are free and two
    // copies are made.
    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(storage.PreserveUnreadableCopies("unreadable").size(), 2u);
}

TEST_F(LocalJsonPlayerSaveStorageTest, UnreadableCopiesSkipMissingFilesAndRefuseReasonsThatAreNoName) {
    EXPECT_TRUE(storage.PreserveUnreadableCopies("unreadable").empty());
    // With a single write there is no previous copy, so one path comes back instead of two.
    storage.WriteAllTextAtomic("only");
    EXPECT_EQ(storage.PreserveUnreadableCopies("bad-crc"),
              Names({folder.File("saves/player_save.v2.bad-crc-20240305-140709.json")}));
    // The reason becomes part of a file name, so text with path separators is refused with an
    // exception.
    EXPECT_THROW(storage.PreserveUnreadableCopies("../../elsewhere"), Engine::ArgumentError);
}

TEST_F(LocalJsonPlayerSaveStorageTest, LegacyDeleteRemovesItsTemporaryAndPreviousCopies) {
    Engine::LocalFileSystem local;
    LocalJsonPlayerSaveLegacyStorage legacy(folder.File("player_save.json"), local);
    // The last name belongs to the current format and shares the folder and the start of its name
    // with the legacy files; deleting the legacy save must leave it.
    for (const char* name : {"player_save.json", "player_save.json.tmp", "player_save.previous.json",
                             "player_save.previous.json.tmp", "player_save.v2.json"}) {
        WriteFile(folder.File(name), "x");
    }
    EXPECT_TRUE(legacy.Exists());
    EXPECT_EQ(legacy.ReadAllText(), "x");
    legacy.Delete();
    EXPECT_EQ(FileNames(folder.Path()), Names({"player_save.v2.json"}));
    EXPECT_FALSE(legacy.Exists());
}

// Stands in where no legacy save is set up: asking and deleting do nothing harmful, but reading
// throws, so callers have to check Exists first.
TEST(EmptyPlayerSaveLegacyStorageTest, HasNothingToImport) {
    EmptyPlayerSaveLegacyStorage legacy;
    EXPECT_EQ(legacy.Location(), "");
    EXPECT_FALSE(legacy.Exists());
    EXPECT_NO_THROW(legacy.Delete());
    try {
        legacy.ReadAllText();
        ADD_FAILURE();
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "No legacy player save storage is configured.");
    }
}

} // namespace
