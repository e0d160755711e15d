/*
 * Tests the settings stores through what a caller can observe. Typed tests run the same contract
 * against the memory store and the file store, and the remaining tests cover what only a file can
 * do: survive a restart, be damaged, or fail to save. A restart is imitated by building a second
 * store on the same path. Files are planted and inspected through the temporary folder's raw
 * access, so the store's own reading and writing is not used to check itself.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Platform/FileStoredSettings.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Platform/TempFolder.h"

namespace {

using Engine::FileStoredSettings;
using Engine::IStoredSettings;
using Engine::LogLevel;

// The contract both stores share.
template <class T>
class StoredSettingsContract : public testing::Test {
protected:
    std::unique_ptr<IStoredSettings> Make() {
        // The two stores are constructed differently, and if constexpr compiles only the branch
        // that fits T.
        if constexpr (std::is_same_v<T, FileStoredSettings>) {
            return std::make_unique<FileStoredSettings>(files, dir / "settings.json");
        } else {
            return std::make_unique<T>();
        }
    }
    // The store is a local of the test body, so it is gone before these members are destroyed, and
    // the folder and file system outlive it.
    TempFolder dir;
    Engine::LocalFileSystem files;
};

using Stores = testing::Types<Engine::MemoryStoredSettings, FileStoredSettings>;
TYPED_TEST_SUITE(StoredSettingsContract, Stores);

TYPED_TEST(StoredSettingsContract, ReadingAnotherTypeGivesTheDefault) {
    // The base class depends on the template parameter, so Make is found only through this.
    auto settings = this->Make();
    settings->SetInt("game.settings.version", 1);
    settings->SetFloat("game.settings.masterVolume", 0.5f);
    settings->SetString("qelm.language.v1", "ru");

    EXPECT_EQ(settings->GetInt("game.settings.version", 7), 1);
    // Numbers are not converted between types: the stored int 1 reads as the default 2.5, not as
    // 1.0.
    EXPECT_EQ(settings->GetFloat("game.settings.version", 2.5f), 2.5f);
    EXPECT_EQ(settings->GetString("game.settings.version", "auto"), "auto");
    EXPECT_EQ(settings->GetInt("game.settings.masterVolume", 7), 7);
    EXPECT_EQ(settings->GetFloat("qelm.language.v1", 2.5f), 2.5f);
    EXPECT_EQ(settings->GetInt("missing", -3), -3);
    EXPECT_EQ(settings->GetString("missing"), "");

    // Setting a key of another type replaces it.
    settings->SetString("game.settings.version", "one");
    EXPECT_EQ(settings->GetInt("game.settings.version", 7), 7);
    EXPECT_EQ(settings->GetString("game.settings.version"), "one");
}

TYPED_TEST(StoredSettingsContract, DeleteKeyAndDeleteAll) {
    auto settings = this->Make();
    settings->SetInt("a", 1);
    settings->SetInt("b", 2);
    settings->DeleteKey("a");
    // Deleting a key that was never set must pass quietly.
    settings->DeleteKey("never-set");
    EXPECT_FALSE(settings->HasKey("a"));
    EXPECT_TRUE(settings->HasKey("b"));
    settings->DeleteAll();
    EXPECT_FALSE(settings->HasKey("b"));
    EXPECT_EQ(settings->GetInt("b", 9), 9);
}

class FileStoredSettingsTest : public testing::Test {
protected:
    std::string Path() const { return dir / "settings.json"; }
    TempFolder dir;
    Engine::LocalFileSystem files;
};

TEST_F(FileStoredSettingsTest, SavedValuesSurviveARestart) {
    {
        FileStoredSettings settings(files, Path());
        settings.SetInt("game.settings.qualityLevel", 2);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int
        // literal.
        settings.SetInt("big", -2147483647 - 1);
        settings.SetFloat("game.settings.lookSensitivity", 0.1f);
        // This is below the smallest normal float, so it is lost if the text form rounds or
        // flushes tiny values.
        settings.SetFloat("tiny", 1e-40f);
        // JSON has no number for NaN or infinity, so these two check that the store still brings
        // them back.
        settings.SetFloat("nan", std::nanf(""));
        settings.SetFloat("inf", -INFINITY);
        settings.SetString("qelm.language.v1", "zh");
        // Non-ASCII text, quotes and a newline must all come through the file's escaping
        // unchanged.
        settings.SetString("note", "Почта \"скопирована\"\n");
        settings.SetString("dropped", "x");
        settings.DeleteKey("dropped");
        settings.Save();
    }
    EXPECT_FALSE(dir.Exists("settings.json.tmp"));

    FileStoredSettings restarted(files, Path());
    EXPECT_EQ(restarted.GetInt("game.settings.qualityLevel"), 2);
    EXPECT_EQ(restarted.GetInt("big"), -2147483647 - 1);
    EXPECT_EQ(restarted.GetFloat("game.settings.lookSensitivity"), 0.1f);
    EXPECT_EQ(restarted.GetFloat("tiny"), 1e-40f);
    // NaN never equals itself, hence isnan. The default of 0 makes a lost key fail here.
    EXPECT_TRUE(std::isnan(restarted.GetFloat("nan", 0.0f)));
    EXPECT_EQ(restarted.GetFloat("inf"), -INFINITY);
    EXPECT_EQ(restarted.GetString("qelm.language.v1"), "zh");
    EXPECT_EQ(restarted.GetString("note"), "Почта \"скопирована\"\n");
    EXPECT_FALSE(restarted.HasKey("dropped"));
    // Types survive too: an int stays an int.
    EXPECT_EQ(restarted.GetFloat("game.settings.qualityLevel", -1.0f), -1.0f);
}

TEST_F(FileStoredSettingsTest, NothingReachesDiskWithoutSave) {
    {
        FileStoredSettings settings(files, Path());
        settings.SetInt("a", 1);
        settings.Save();
        // These changes come after the last Save, so leaving the scope must discard them: the file
        // keeps a = 1 and has no b.
        settings.SetInt("a", 2);
        settings.SetInt("b", 3);
    }
    FileStoredSettings restarted(files, Path());
    EXPECT_EQ(restarted.GetInt("a"), 1);
    EXPECT_FALSE(restarted.HasKey("b"));
}

TEST_F(FileStoredSettingsTest, SaveCreatesTheDataFolder) {
    FileStoredSettings settings(files, dir / "garden/data/settings.json");
    settings.SetInt("a", 1);
    settings.Save();
    EXPECT_EQ(FileStoredSettings(files, dir / "garden/data/settings.json").GetInt("a"), 1);
}

TEST_F(FileStoredSettingsTest, CorruptFileGivesDefaultsAndIsKeptAside) {
    // The rows are an empty file, cut-off JSON, plain text, a wrong root type, an unknown version,
    // no version, a section of the wrong type and bytes that are not UTF-8.
    const char* corrupt[] = {
        "",
        "{\"version\": 1, \"ints\": {\"a\": 1",
        "not json at all",
        "[1, 2, 3]",
        "{\"version\": 99, \"ints\": {\"a\": 1}}",
        "{\"ints\": {\"a\": 1}}",
        "{\"version\": 1, \"ints\": [1]}",
        "\xff\xfe garbage",
    };
    for (const char* text : corrupt) {
        SCOPED_TRACE(text);
        dir.Write("settings.json", text);
        // A new capture on each pass keeps an earlier row's warning from satisfying this row's
        // check.
        Engine::CaptureLogScope log;

        FileStoredSettings settings(files, Path());

        EXPECT_FALSE(settings.HasKey("a"));
        EXPECT_EQ(settings.GetInt("a", 5), 5);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, Path()));
        // The copy must match byte for byte, and each pass has to replace the copy left by the one
        // before.
        EXPECT_EQ(dir.Read("settings.json.corrupt"), text);

        // After a bad load the store is still usable, and saving puts a readable file back in
        // place.
        settings.SetInt("a", 2);
        settings.Save();
        EXPECT_EQ(FileStoredSettings(files, Path()).GetInt("a"), 2);
    }
}

TEST_F(FileStoredSettingsTest, AValueOfTheWrongTypeDropsOnlyThatKey) {
    // The int section rejects text, a number above 2147483647 and a fraction, while its good
    // neighbour still loads.
    dir.Write("settings.json", R"({"version": 1,
        "ints": {"good": 4, "text": "x", "huge": 99999999999, "fraction": 1.5},
        "floats": {"volume": 0.25, "word": "loud"},
        "strings": {"name": "ok", "number": 3}})");
    Engine::CaptureLogScope log;

    FileStoredSettings settings(files, Path());

    EXPECT_EQ(settings.GetInt("good"), 4);
    EXPECT_EQ(settings.GetFloat("volume"), 0.25f);
    EXPECT_EQ(settings.GetString("name"), "ok");
    for (const char* key : {"text", "huge", "fraction", "word", "number"}) {
        EXPECT_FALSE(settings.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + key + "'")) << key;
    }
    // The whole file is set aside even though part of it loaded, so the dropped values can still
    // be recovered.
    EXPECT_TRUE(dir.Exists("settings.json.corrupt"));
}

TEST_F(FileStoredSettingsTest, FailedSaveThrowsAndKeepsTheOldFile) {
    {
        FileStoredSettings settings(files, Path());
        settings.SetInt("a", 1);
        settings.Save();
    }
    FileStoredSettings settings(files, Path());
    settings.SetInt("a", 2);
    std::filesystem::create_directory(dir / "settings.json.tmp"); // the temporary file cannot be written
    EXPECT_THROW(settings.Save(), Engine::IoError);
    // The failure happens at the temporary file, before settings.json is replaced, so a fresh
    // store reads 1 although the failed one holds 2.
    EXPECT_EQ(FileStoredSettings(files, Path()).GetInt("a"), 1);
}

} // namespace
