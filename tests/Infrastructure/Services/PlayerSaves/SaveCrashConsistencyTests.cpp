// A writer process is killed while it saves; every time, the next load must find a
// complete, valid tree that was written, and never an older one than the last save the
// writer finished. The deterministic test kills the writer before each file operation of
// a save, in turn, on every write path; the random test kills a writer that saves in a
// loop at random moments, which also lands inside the operations. The writer is a fork of
// the test, so it starts from the state the test has just prepared.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include <csignal>
#include <cstdio>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTreeBuilders.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;

// The tree written as the n-th save: a run of some size whose coins carry n.
PlayerSaveData Tree(int stamp) {
    PlayerSaveData data = SaveTrees::LargeValidTree(stamp);
    data.QuestProgress->resize(2);
    data.Inventory->Slots->resize(3);
    data.PlantPots->resize(2);
    data.PlantPlaces->resize(3);
    data.WorldItems->resize(1);
    data.BioRoots->resize(1);
    data.Shop->Stock->resize(2);
    data.Shop->InitializedDayGatedItems->resize(2);
    data.PlacedPots->resize(1);
    data.Wave->Enemies->resize(2);
    data.Wave->CurrentWaveAlive = 2;
    data.Calendar->Hour = static_cast<float>(stamp % 96) / 4.0f;
    return data;
}

int StampOf(const PlayerSaveData& data) { return data.Shop->Coins - 1200; }

// Saves tree after tree through the service it inherited from the parent, telling the
// parent each stamp once it is written.
[[noreturn]] void RunWriter(PlayerSaveService& service, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::alarm(60); // never outlive a stuck test
    // Nothing may return into the test framework from here: it would run the test's
    // clean-up (deleting the folder) inside the child.
    try {
        int stamp = StampOf(service.Data());
        for (;;) {
            ++stamp;
            service.Data() = Tree(stamp);
            service.Save();
            if (::write(reportFd, &stamp, sizeof stamp) != sizeof stamp) ::_exit(3);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "writer failed: %s\n", error.what());
    } catch (...) {
    }
    ::_exit(4);
}

// A memory file system where there is one: kills test the order of renames, not the disk,
// and without flushes to wait for the timing of a save is steady.
std::filesystem::path ScratchBase() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The local file system, killing its process before the operation numbered KillAt (from
// 1; 0 never kills), or with TearWrite half-way through that operation when it writes a
// file: half the text is written, then the process dies. NoAtomicReplace makes ReplaceFile
// answer "not supported", which sends the save down its copy-and-move path.
class KillingFileSystem final : public Engine::IFileSystem {
public:
    int KillAt = 0;
    bool TearWrite = false;
    bool NoAtomicReplace = false;
    mutable int Operations = 0;
    mutable std::vector<std::string> Names; // of the operations, in order

    bool FileExists(const std::string& path) const override { Next("FileExists"); return inner_.FileExists(path); }
    bool DirectoryExists(const std::string& path) const override {
        Next("DirectoryExists");
        return inner_.DirectoryExists(path);
    }
    void CreateDirectory(const std::string& path) override { Next("CreateDirectory"); inner_.CreateDirectory(path); }
    void DeleteDirectory(const std::string& path) override { Next("DeleteDirectory"); inner_.DeleteDirectory(path); }
    std::vector<std::string> EnumerateFiles(const std::string& directory, const std::string& pattern) const override {
        Next("EnumerateFiles");
        return inner_.EnumerateFiles(directory, pattern);
    }
    std::string ReadAllText(const std::string& path) const override { Next("ReadAllText"); return inner_.ReadAllText(path); }
    void WriteAllText(const std::string& path, const std::string& text) override {
        if (TearWrite && Operations + 1 == KillAt) {
            inner_.WriteAllText(path, text.substr(0, text.size() / 2));
            ::raise(SIGKILL);
        }
        Next("WriteAllText");
        inner_.WriteAllText(path, text);
    }
    void CopyFile(const std::string& source, const std::string& destination, bool overwrite) override {
        Next("CopyFile");
        inner_.CopyFile(source, destination, overwrite);
    }
    void MoveFile(const std::string& source, const std::string& destination) override {
        Next("MoveFile");
        inner_.MoveFile(source, destination);
    }
    void DeleteFile(const std::string& path) override { Next("DeleteFile"); inner_.DeleteFile(path); }
    void ReplaceFile(const std::string& source, const std::string& destination, const std::string& backup) override {
        Next("ReplaceFile");
        if (NoAtomicReplace) throw Engine::ReplaceNotSupportedError("no atomic replace here");
        inner_.ReplaceFile(source, destination, backup);
    }

private:
    void Next(const char* name) const {
        Names.push_back(name);
        if (++Operations == KillAt) ::raise(SIGKILL);
    }

    Engine::LocalFileSystem inner_;
};

enum class WritePath { AtomicReplace, CopyAndMove, RecoveryReplace };

const char* NameOf(WritePath path) {
    switch (path) {
    case WritePath::AtomicReplace: return "save by atomic replace";
    case WritePath::CopyAndMove: return "save by copy and move";
    case WritePath::RecoveryReplace: return "recovery replace";
    }
    return "?";
}

// Writes tree 2 over the saved trees 0 (previous copy) and 1 (current) along one path; a
// kill before any of its operations must leave tree 1 or tree 2 to load.
TEST(SaveCrashConsistencyTest, WriterKilledBeforeEachFileOperationNeverLosesASave) {
    for (const WritePath writePath : {WritePath::AtomicReplace, WritePath::CopyAndMove, WritePath::RecoveryReplace}) {
        SCOPED_TRACE(NameOf(writePath));
        // Loads the service, then arms the kill: only the write's operations are numbered.
        const auto write = [writePath](KillingFileSystem& fileSystem, const std::string& path, int killAt, bool tear) {
            Engine::FixedUtcClock clock{SaveTesting::SampleTime()};
            LocalJsonPlayerSaveStorage storage(path, fileSystem, clock);
            SaveTesting::RecordingDiagnostics diagnostics;
            PlayerSaveService service(storage, &diagnostics);
            service.Data() = Tree(2);
            fileSystem.NoAtomicReplace = writePath == WritePath::CopyAndMove;
            fileSystem.Operations = 0;
            fileSystem.Names.clear();
            fileSystem.KillAt = killAt;
            fileSystem.TearWrite = tear;
            if (writePath == WritePath::RecoveryReplace) {
                storage.ReplaceAllTextAtomic(PlayerSaveJsonSerializer().Serialize(service.Data()));
            } else {
                service.Save();
            }
        };
        const auto prepare = [](const std::string& path) {
            Engine::LocalFileSystem fileSystem;
            Engine::FixedUtcClock clock{SaveTesting::SampleTime()};
            LocalJsonPlayerSaveStorage storage(path, fileSystem, clock);
            PlayerSaveService service(storage, nullptr);
            for (int stamp : {0, 1}) {
                service.Data() = Tree(stamp);
                service.Save();
            }
        };

        // The operations the whole write takes.
        std::vector<std::string> operations;
        {
            SaveTesting::TempDirectory folder(ScratchBase());
            const std::string path = folder.File("player_save.v2.json");
            prepare(path);
            KillingFileSystem counting;
            write(counting, path, 0, false);
            operations = counting.Names;
        }
        ASSERT_GT(operations.size(), 2u);

        struct Kill {
            int At;
            bool Tear;
        };
        std::vector<Kill> kills;
        for (int at = 1; at <= static_cast<int>(operations.size()); ++at) {
            kills.push_back({at, false});
            if (operations[static_cast<std::size_t>(at - 1)] == "WriteAllText") kills.push_back({at, true});
        }
        for (const Kill& kill : kills) {
            const int killAt = kill.At;
            SCOPED_TRACE(std::string(kill.Tear ? "killed half-way through " : "killed before ") + "operation " +
                         std::to_string(killAt) + " of " + std::to_string(operations.size()) + ", " +
                         operations[static_cast<std::size_t>(killAt - 1)]);
            SaveTesting::TempDirectory folder(ScratchBase());
            const std::string path = folder.File("player_save.v2.json");
            prepare(path);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Nothing may return into the test framework from the child.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                try {
                    KillingFileSystem fileSystem;
                    write(fileSystem, path, killAt, kill.Tear);
                } catch (...) {
                }
                ::_exit(5);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed (status "
                                                                             << status << ")";

            Engine::LocalFileSystem fileSystem;
            Engine::FixedUtcClock clock{SaveTesting::SampleTime()};
            LocalJsonPlayerSaveStorage storage(path, fileSystem, clock);
            SaveTesting::RecordingDiagnostics diagnostics;
            PlayerSaveService loaded(storage, &diagnostics);
            for (const auto& entry : diagnostics.Entries) {
                EXPECT_NE(entry.Severity, PlayerSaveDiagnosticSeverity::Error) << entry.Code << " " << entry.ErrorMessage;
            }
            const int found = StampOf(loaded.Data());
            EXPECT_TRUE(found == 1 || found == 2) << "loaded save " << found;
            EXPECT_TRUE(loaded.Data() == Tree(found)) << "save " << found << " differs";
        }
    }
}

TEST(SaveCrashConsistencyTest, KilledWriterNeverLosesASave) {
    SaveTesting::TempDirectory folder(ScratchBase());
    const std::string path = folder.File("player_save.v2.json");
    Engine::LocalFileSystem fileSystem;
    Engine::FixedUtcClock clock{SaveTesting::SampleTime()};
    LocalJsonPlayerSaveStorage storage(path, fileSystem, clock);
    SaveTesting::RecordingDiagnostics diagnostics;
    auto service = std::make_unique<PlayerSaveService>(storage, &diagnostics);
    service->Data() = Tree(0);
    service->Save();

    // Kill within a few save durations of this machine, so most kills land inside a save.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= 5; ++i) {
        service->Data() = Tree(0);
        service->Save();
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    const long long saveMicroseconds =
        std::max<long long>(200, std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 5);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delayMicroseconds(saveMicroseconds / 10, saveMicroseconds * 3);

    constexpr int Kills = 210;
    int confirmed = 0;  // the newest stamp known to be on disk
    int killsDuringWrites = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(*service, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself (status " << status << ")";

        int reported = confirmed;
        int stamp = 0;
        bool any = false;
        while (::read(pipeFds[0], &stamp, sizeof stamp) == sizeof stamp) {
            reported = stamp;
            any = true;
        }
        ::close(pipeFds[0]);
        if (any) ++killsDuringWrites;

        diagnostics.Entries.clear();
        service = std::make_unique<PlayerSaveService>(storage, &diagnostics);
        const PlayerSaveService& loaded = *service;
        ASSERT_TRUE(diagnostics.Entries.empty()) << "kill " << kill << ": " << diagnostics.Entries[0].Code << " "
                                                 << diagnostics.Entries[0].ErrorMessage;
        const int found = StampOf(loaded.Data());
        // The last finished save, or the one the writer was killed just after finishing.
        ASSERT_TRUE(found == reported || found == reported + 1)
            << "kill " << kill << ": loaded save " << found << ", last finished " << reported;
        ASSERT_TRUE(loaded.Data() == Tree(found)) << "kill " << kill << ": save " << found << " differs";
        confirmed = found;
    }
    // On a loaded machine the kills may mostly land before the first write; then this run
    // proved little, which is no failure: the deterministic test above covers every step.
    if (killsDuringWrites <= Kills / 4) {
        GTEST_SKIP() << "only " << killsDuringWrites << " of " << Kills << " kills landed among the writes";
    }
}

} // namespace
