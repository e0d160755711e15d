// A writer process is killed at random moments while it saves in a loop; every time, the
// next load must find a complete, valid tree that was written, and never an older one
// than the last save the writer finished. The writer is a fork of the test, so it starts
// from the service the test has just loaded.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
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
    // The kills must have landed among the writes, not only before the first one.
    EXPECT_GT(killsDuringWrites, Kills / 4);
}

} // namespace
