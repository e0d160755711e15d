/*
 * Checks the local file system on real files in a temporary folder that each test owns. Files are
 * set up and read back through the folder helper, so the class under test is not used to confirm
 * its own results. The central operation is replacing a save file by a finished temporary one
 * while keeping the old content as a backup. The tests for failures check that existing files keep
 * their content and that the error message names the path at fault.
 */
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/TempFolder.h"

#include <unistd.h>

namespace {

using Engine::IoError;
using Engine::LocalFileSystem;

class LocalFileSystemTest : public testing::Test {
protected:
    TempFolder dir;
    LocalFileSystem files;
};

TEST_F(LocalFileSystemTest, ReplaceKeepsTheOldFileAsBackup) {
    dir.Write("save.json", "old");
    dir.Write("save.json.tmp", "new");

    // The arguments are source, destination and backup. The old destination becomes the backup and
    // the source takes its place, so the source name is gone afterwards.
    files.ReplaceFile(dir / "save.json.tmp", dir / "save.json", dir / "save.previous.json");

    EXPECT_EQ(dir.Read("save.json"), "new");
    EXPECT_EQ(dir.Read("save.previous.json"), "old");
    EXPECT_FALSE(dir.Exists("save.json.tmp"));

    // The backup must be a file of its own: a later write of the destination leaves it alone.
    files.WriteAllText(dir / "save.json", "third");
    EXPECT_EQ(dir.Read("save.previous.json"), "old");
}

TEST_F(LocalFileSystemTest, ReplaceOverwritesAnOldBackupAndCanKeepNone) {
    dir.Write("save.json", "v1");
    dir.Write("save.previous.json", "v0");
    dir.Write("save.json.tmp", "v2");
    files.ReplaceFile(dir / "save.json.tmp", dir / "save.json", dir / "save.previous.json");
    // The backup moves up one generation: v0 is lost and v1, the content just replaced, takes its
    // place.
    EXPECT_EQ(dir.Read("save.previous.json"), "v1");

    dir.Write("save.json.tmp", "v3");
    files.ReplaceFile(dir / "save.json.tmp", dir / "save.json", "");
    EXPECT_EQ(dir.Read("save.json"), "v3");
    // A replace that keeps no backup also leaves an earlier backup as it was, so v1 is still there
    // and v2 is gone.
    EXPECT_EQ(dir.Read("save.previous.json"), "v1");
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
}

// A replace killed after it linked the backup but before the rename leaves the backup as a
// second name of the destination; the next replace must still go through.
TEST_F(LocalFileSystemTest, ReplaceRecoversFromABackupLeftAsALinkOfTheDestination) {
    dir.Write("save.json", "v1");
    // A hard link makes both names refer to one file. The rest means nothing without it, hence the
    // assertion.
    ASSERT_EQ(::link((dir / "save.json").c_str(), (dir / "save.previous.json").c_str()), 0);
    dir.Write("save.json.tmp", "v2");

    files.ReplaceFile(dir / "save.json.tmp", dir / "save.json", dir / "save.previous.json");

    EXPECT_EQ(dir.Read("save.json"), "v2");
    // The two names must be separated by the replace. Writing v2 into the shared file in place
    // would have changed the backup as well.
    EXPECT_EQ(dir.Read("save.previous.json"), "v1");
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
}

TEST_F(LocalFileSystemTest, FailedReplaceLosesNothing) {
    struct Case {
        const char* What;
        bool WriteSource, WriteDestination;
        std::string Backup;
        // The path that the error message has to contain, which differs with the cause.
        std::string NamedPath;
    };
    // The flags say which of the two files exist before the call. The last case names the
    // destination as its own backup, which must be refused before anything is moved.
    const Case cases[] = {
        {"missing destination", true, false, dir / "b.json", dir / "d.json"},
        {"missing source", false, true, dir / "b.json", dir / "s.tmp"},
        {"backup folder missing", true, true, dir / "no/such/b.json", dir / "no/such/b.json"},
        {"backup is the destination", true, true, dir / "d.json", dir / "d.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears what the previous case left. Removing a file that does not exist is no error for
        // this function.
        std::filesystem::remove(dir / "s.tmp");
        std::filesystem::remove(dir / "d.json");
        if (c.WriteSource) dir.Write("s.tmp", "new");
        if (c.WriteDestination) dir.Write("d.json", "old");

        try {
            files.ReplaceFile(dir / "s.tmp", dir / "d.json", c.Backup);
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.NamedPath), std::string::npos) << error.what();
        }
        // Only files that this case created can be checked for their old content.
        if (c.WriteSource) {
            EXPECT_EQ(dir.Read("s.tmp"), "new");
        }
        if (c.WriteDestination) {
            EXPECT_EQ(dir.Read("d.json"), "old");
        }
    }
}

TEST_F(LocalFileSystemTest, ReplaceAcrossFileSystemsSignalsNotSupportedAndChangesNothing) {
    struct stat tmpInfo {}, shmInfo {};
    // Differing device numbers mean different file systems, which a rename cannot cross. Where
    // both folders share one, or the second is not writable, the situation cannot be set up and
    // the test is skipped.
    if (::stat(dir.Path().c_str(), &tmpInfo) != 0 || ::stat("/dev/shm", &shmInfo) != 0 ||
        tmpInfo.st_dev == shmInfo.st_dev || ::access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "needs a writable /dev/shm on another file system than the temp folder";
    }
    // The process id keeps test runs going on at the same time from using the same file.
    const std::string source = "/dev/shm/garden-replace-test-" + std::to_string(::getpid());
    files.WriteAllText(source, "new");
    dir.Write("d.json", "old");

    EXPECT_THROW(files.ReplaceFile(source, dir / "d.json", dir / "b.json"), Engine::ReplaceNotSupportedError);
    EXPECT_EQ(dir.Read("d.json"), "old");
    // The failure must also leave no backup behind, so the caller can fall back to another way of
    // saving from an unchanged state.
    EXPECT_FALSE(dir.Exists("b.json"));
    EXPECT_EQ(files.ReadAllText(source), "new");
    // The source lies outside the temporary folder, so it has to be deleted by hand. The checks
    // above do not stop the test on failure, so a failed one still leads here.
    files.DeleteFile(source);
}

TEST_F(LocalFileSystemTest, ErrorsNameThePath) {
    dir.Write("file.txt", "x");
    const std::string missing = dir / "missing.txt";
    const std::string file = dir / "file.txt";
    const std::string inMissingFolder = dir / "nofolder/x.txt";
    struct Case {
        const char* What;
        std::function<void()> Call;
        std::string Path;
    };
    // Copy and move name the missing source, while write and create directory name the target that
    // could not be made. Writing does not create missing parent folders, and each kind of delete
    // refuses the other kind of entry.
    const Case cases[] = {
        {"read", [&] { (void)files.ReadAllText(missing); }, missing},
        {"write", [&] { files.WriteAllText(inMissingFolder, "x"); }, inMissingFolder},
        {"copy", [&] { files.CopyFile(missing, dir / "copy.txt", false); }, missing},
        {"move", [&] { files.MoveFile(missing, dir / "moved.txt"); }, missing},
        {"create directory over a file", [&] { files.CreateDirectory(file + "/sub"); }, file + "/sub"},
        {"delete a file as directory", [&] { files.DeleteDirectory(file); }, file},
        {"delete a directory as file", [&] { files.DeleteFile(dir.Path()); }, dir.Path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Path), std::string::npos) << error.what();
        }
    }
}

TEST_F(LocalFileSystemTest, EnumerateFilesMatchesWildcardsSortedByName) {
    for (const char* name : {"morning_day_000012.json", "morning_day_000001.json", "morning_day_000012.previous.json",
                             "morning_day_abc.json", "other.txt", ".hidden.json"}) {
        dir.Write(name, "{}");
    }
    std::filesystem::create_directory(dir / "morning_day_dir.json"); // folders are not files

    struct Case {
        std::string Pattern;
        std::vector<std::string> Names;
    };
    // A star also spans dots, so the first pattern takes in the .previous.json file. A question
    // mark stands for one character: 00000? fits 000001 but not 000012, whose fifth digit is
    // already 1. A lone star includes hidden files.
    const Case cases[] = {
        {"morning_day_*.json",
         {"morning_day_000001.json", "morning_day_000012.json", "morning_day_000012.previous.json",
          "morning_day_abc.json"}},
        {"morning_day_00000?.json", {"morning_day_000001.json"}},
        {"*.txt", {"other.txt"}},
        {"*", {".hidden.json", "morning_day_000001.json", "morning_day_000012.json",
               "morning_day_000012.previous.json", "morning_day_abc.json", "other.txt"}},
        {"*.JSON", {}}, // names compare case-sensitively
        {"other.txt", {"other.txt"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        // Results are full paths, not bare names, so the folder is put in front.
        for (const auto& name : c.Names) expected.push_back(dir / name);
        // Comparing whole vectors checks the order too. The plain .json file sorts before
        // .previous.json because j comes before p.
        EXPECT_EQ(files.EnumerateFiles(dir.Path(), c.Pattern), expected) << c.Pattern;
    }
    // A missing folder counts as one without files and raises no error.
    EXPECT_TRUE(files.EnumerateFiles(dir / "missing", "*").empty());
    // A pattern applies to names within the folder, so one that holds a path is refused.
    EXPECT_THROW(files.EnumerateFiles(dir.Path(), "../*"), Engine::ArgumentError);
}

TEST(MatchesWildcard, BacktracksOverStars) {
    struct Case {
        const char* Name;
        const char* Pattern;
        bool Matches;
    };
    // For abxbc against a*b*c the second star has to take in "xb" before c fits. Two stars in a
    // row act as one. The long row of a's has no c at its end, and a matcher that tries every
    // split between the stars would need very many attempts to find that out.
    const Case cases[] = {
        {"abxbc", "a*b*c", true},   {"abxbd", "a*b*c", false}, {"abc", "a**c", true},  {"", "*", true},
        {"a", "?", true},           {"", "?", false},          {"ab", "a?b", false},   {"a.b.c", "*.c", true},
        {"aaaaaaaaaaaaaaaaaaaab", "a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::MatchesWildcard(c.Name, c.Pattern), c.Matches) << c.Name << " ~ " << c.Pattern;
    }
}

TEST_F(LocalFileSystemTest, CopyRefusesAnExistingDestinationUnlessOverwriting) {
    dir.Write("a.txt", "a");
    dir.Write("b.txt", "b");

    EXPECT_THROW(files.CopyFile(dir / "a.txt", dir / "b.txt", false), IoError);
    // The refused copy must not have emptied or changed the destination.
    EXPECT_EQ(dir.Read("b.txt"), "b");

    files.CopyFile(dir / "a.txt", dir / "b.txt", true);
    EXPECT_EQ(dir.Read("b.txt"), "a");
    files.CopyFile(dir / "a.txt", dir / "c.txt", false);
    EXPECT_EQ(dir.Read("c.txt"), "a");
    EXPECT_EQ(dir.Read("a.txt"), "a");
}

TEST_F(LocalFileSystemTest, CopyOntoItselfKeepsTheFile) {
    dir.Write("a.txt", "precious");
    // The two paths differ as text but lead to the same file, so comparing strings would not catch
    // it. Opening the destination for writing would empty the source before it was read, so an
    // error is expected even with overwriting allowed.
    EXPECT_THROW(files.CopyFile(dir / "a.txt", dir / "./a.txt", true), IoError);
    EXPECT_EQ(dir.Read("a.txt"), "precious");
}

TEST_F(LocalFileSystemTest, MoveRefusesAnExistingDestination) {
    dir.Write("a.txt", "a");
    dir.Write("b.txt", "b");
    EXPECT_THROW(files.MoveFile(dir / "a.txt", dir / "b.txt"), IoError);
    // After a refused move both files are still in place with their own content.
    EXPECT_EQ(dir.Read("a.txt"), "a");
    EXPECT_EQ(dir.Read("b.txt"), "b");

    files.MoveFile(dir / "a.txt", dir / "c.txt");
    EXPECT_FALSE(dir.Exists("a.txt"));
    EXPECT_EQ(dir.Read("c.txt"), "a");
}

TEST_F(LocalFileSystemTest, TextIsUtf8WithoutByteOrderMark) {
    const std::string text = "Почта скопирована\n";
    files.WriteAllText(dir / "t.txt", text);
    // Read back through the helper and compared byte for byte, so a byte order mark added in front
    // would show up.
    EXPECT_EQ(dir.Read("t.txt"), text);
    files.WriteAllText(dir / "t.txt", "short"); // truncates
    EXPECT_EQ(dir.Read("t.txt"), "short");

    // The three bytes are the UTF-8 byte order mark. Reading drops it, so a parser gets the text
    // from its first real character.
    dir.Write("bom.txt", "\xEF\xBB\xBF{}");
    EXPECT_EQ(files.ReadAllText(dir / "bom.txt"), "{}");
}

TEST_F(LocalFileSystemTest, DirectoriesAndDeletes) {
    files.CreateDirectory(dir / "a/b/c");
    files.CreateDirectory(dir / "a/b/c"); // existing is fine
    EXPECT_TRUE(files.DirectoryExists(dir / "a/b/c"));
    // A directory exists but does not count as a file.
    EXPECT_FALSE(files.FileExists(dir / "a/b/c"));
    dir.Write("a/b/c/f.txt", "x");
    EXPECT_TRUE(files.FileExists(dir / "a/b/c/f.txt"));

    // The tree still holds nested folders and a file, so the delete has to be recursive.
    files.DeleteDirectory(dir / "a");
    EXPECT_FALSE(dir.Exists("a"));
    files.DeleteDirectory(dir / "a"); // missing is fine
    // Deleting a file that is not there passes without an error, as it does for directories.
    files.DeleteFile(dir / "nothing.txt");
    EXPECT_FALSE(files.FileExists(""));
}

} // namespace
