/*
 * Gives the save tests real files to work on and two test doubles to pass to the code under test.
 * A test usually makes a temporary folder, puts fixture text or its own text into it, and runs a
 * storage or service on paths inside it. The file system double passes each call to the real one
 * after a hook has had the chance to throw, and the diagnostics double stores reports for later
 * checks. Everything is inline or a class, so several test files can include it.
 */
#pragma once
// Helpers shared by the save tests: fixture files, a scratch folder, a file system that
// fails on demand and a diagnostics sink that keeps what it was told.
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "Engine/Core/TypeName.h"
#include "Engine/Platform/IUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"

namespace SaveFixtures {

// GARDEN_TEST_DATA_DIR is a macro that the build must define as a string. Fixtures are found from
// it, not from the working directory.
inline std::string Path(const std::string& name) {
    return std::string(GARDEN_TEST_DATA_DIR) + "/Infrastructure/Services/PlayerSaves/fixtures/" + name;
}

// Binary mode keeps the fixture's bytes as they are, line endings included. A missing fixture
// throws with its name, so a test can't go on with empty text.
inline std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace SaveFixtures

namespace SaveTesting {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDirectory {
public:
    // Under the system's temporary folder, or under base when given.
    explicit TempDirectory(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / "garden-saves-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X characters in the string itself,
        // which is why it gets the mutable data(). Only afterwards does pattern hold the real
        // name, such as garden-saves-a1B2c3.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDirectory() {
        // The error_code overload reports a failed removal here instead of throwing from the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would hold the same path, and whichever was destroyed first would delete the other's
    // folder.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Replaces any earlier content. The parent folder must already exist, since opening a stream
// doesn't create it.
inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Unlike SaveFixtures::Read, this doesn't throw for a file it can't open: the result is then an
// empty string, the same as for an empty file.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The names in a folder, sorted.
inline std::vector<std::string> FileNames(const std::string& directory) {
    std::vector<std::string> names;
    // A folder that was never created gives an empty list, where the iterator would throw.
    if (!std::filesystem::exists(directory)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    // Directory iteration has no set order, so sorting lets tests compare the list with a fixed
    // one. Subfolders are listed by name but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

// 2024-03-05 14:07:09 UTC.
inline Engine::UtcTimePoint SampleTime() {
    using namespace std::chrono;
    // sys_days is midnight UTC, and the rest adds 50829 seconds (14 * 3600 + 7 * 60 + 9), so the
    // result doesn't depend on the machine's time zone.
    return sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
}

// The local file system, with a hook that runs before every operation so a test can make
// one fail: Hook = [](std::string_view operation, const std::string& path) { ... throw ... }.
class FaultyFileSystem final : public Engine::IFileSystem {
public:
    // Can be set or replaced at any time, so a test can prepare files normally and start failing
    // later. While empty, every operation goes straight through.
    std::function<void(std::string_view operation, const std::string& path)> Hook;

    bool FileExists(const std::string& path) const override { Run("FileExists", path); return inner_.FileExists(path); }
    bool DirectoryExists(const std::string& path) const override {
        Run("DirectoryExists", path);
        return inner_.DirectoryExists(path);
    }
    void CreateDirectory(const std::string& path) override { Run("CreateDirectory", path); inner_.CreateDirectory(path); }
    void DeleteDirectory(const std::string& path) override { Run("DeleteDirectory", path); inner_.DeleteDirectory(path); }
    std::vector<std::string> EnumerateFiles(const std::string& directory, const std::string& pattern) const override {
        Run("EnumerateFiles", directory);
        return inner_.EnumerateFiles(directory, pattern);
    }
    std::string ReadAllText(const std::string& path) const override { Run("ReadAllText", path); return inner_.ReadAllText(path); }
    void WriteAllText(const std::string& path, const std::string& text) override {
        Run("WriteAllText", path);
        inner_.WriteAllText(path, text);
    }
    void CopyFile(const std::string& source, const std::string& destination, bool overwrite) override {
        // For copy, move and replace the hook sees the destination, not the source, so a hook that
        // filters by path must match the target file.
        Run("CopyFile", destination);
        inner_.CopyFile(source, destination, overwrite);
    }
    void MoveFile(const std::string& source, const std::string& destination) override {
        Run("MoveFile", destination);
        inner_.MoveFile(source, destination);
    }
    void DeleteFile(const std::string& path) override { Run("DeleteFile", path); inner_.DeleteFile(path); }
    void ReplaceFile(const std::string& source, const std::string& destination, const std::string& backup) override {
        Run("ReplaceFile", destination);
        inner_.ReplaceFile(source, destination, backup);
    }

private:
    // Runs before the real operation, so when the hook throws, the exception leaves the caller's
    // method and the disk is untouched. It is const because the read operations are const too.
    void Run(std::string_view operation, const std::string& path) const {
        if (Hook) Hook(operation, path);
    }

    Engine::LocalFileSystem inner_;
};

// Keeps every report; Codes() lists them in order.
class RecordingDiagnostics final : public Infrastructure::Services::PlayerSaves::IPlayerSaveDiagnostics {
public:
    struct Entry {
        Infrastructure::Services::PlayerSaves::PlayerSaveDiagnosticSeverity Severity;
        std::string Code;
        std::string Message;
        std::string Path;
        std::string ErrorType; // empty without an error
        std::string ErrorMessage;
    };

    void Report(Infrastructure::Services::PlayerSaves::PlayerSaveDiagnosticSeverity severity, const std::string& code,
                const std::string& message, const std::string& path, const std::exception* error) override {
        // typeid on the dereferenced error gives the thrown class, not std::exception. Type and
        // message are copied as text because the error may be gone when the test looks.
        Entries.push_back({severity, code, message, path, error ? Engine::ShortTypeName(typeid(*error)) : "",
                           error ? error->what() : ""});
    }

    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const auto& entry : Entries) codes.push_back(entry.Code);
        return codes;
    }

    // Returns the first report with this code, or null if there is none. The pointer leads into
    // Entries, so a later report or a clear can make it dangle.
    const Entry* Find(const std::string& code) const {
        for (const auto& entry : Entries) {
            if (entry.Code == code) return &entry;
        }
        return nullptr;
    }

    // Public so that a test can clear it between steps and check only what came after.
    std::vector<Entry> Entries;
};

} // namespace SaveTesting
