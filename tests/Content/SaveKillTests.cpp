/*
 * Kills a running game again and again in the middle of a wave and checks that the save file left
 * behind reads, agrees with itself and restores to the same state. Three levels of process take
 * part: the test forks the chains, each chain prepares a host once and forks a game from it for
 * every run, and the game plays until its chain kills it. Verdicts and problems travel up through
 * pipes as text lines, and the first letter tells the reader their kind. Only the test process
 * makes assertions; the others report and leave through _exit.
 */
#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Support/TestBackends.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Infrastructure/Services/Save/WaveSaveParticipant.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
using Infrastructure::Services::Save::WaveSaveParticipant;

// What a save holds that must neither double nor vanish across a reload.
using ItemKey = std::tuple<std::string, std::string, bool>;

// The keys are sorted, so two trees compare equal whatever order their items were saved in.
// Duplicates stay in the list, so an item that doubled makes the lists differ.
std::vector<ItemKey> WorldItems(const PlayerSaves::PlayerSaveData& tree) {
    std::vector<ItemKey> items;
    for (const auto& item : *tree.WorldItems) items.emplace_back(item->ObjectId.value_or(""), item->ItemId.value_or(""), item->Exists);
    std::sort(items.begin(), items.end());
    return items;
}

// Unlike the world items, these keep the tree's own order, so a comparison also needs both trees
// to list their places in the same order.
std::vector<std::string> Plants(const PlayerSaves::PlayerSaveData& tree) {
    std::vector<std::string> plants;
    for (const auto& place : *tree.PlantPlaces) {
        if (place->IsOccupied) plants.push_back(place->ObjectId.value_or("") + "=" + place->PlantItemId.value_or(""));
    }
    return plants;
}

// Problems in one tree on its own: repeated ids, wave records that disagree.
std::vector<std::string> Inconsistencies(const PlayerSaves::PlayerSaveData& tree) {
    std::vector<std::string> problems;
    std::map<std::string, int> ids;
    // Items without an id share one key, so two of them count as a repeat.
    for (const auto& item : *tree.WorldItems) ++ids[item->ObjectId.value_or("")];
    for (const auto& [id, count] : ids) {
        if (count > 1) problems.push_back("world item '" + id + "' saved " + std::to_string(count) + " times");
    }
    // The call gets a copy of the wave, so the living count read from the tree below is still the
    // saved one. A true result is taken to mean that the two records differed.
    PlayerSaves::WaveSaveData wave = *tree.Wave;
    if (WaveSaveParticipant::SynchronizeWaveWithDirector(&*tree.WaveDirector, wave)) {
        problems.emplace_back("the wave record disagrees with the director's");
    }
    if (tree.Wave->CurrentWaveAlive != static_cast<int>(tree.Wave->Enemies->size())) {
        problems.emplace_back("the living count is not the saved zombies");
    }
    return problems;
}

void Say(int fd, const std::string& line) {
    // The newline goes out in the same write as the text. Nothing waits in a user-space buffer, so
    // a line already written stays readable in the pipe after the writer is killed.
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

// The child: loads the game's scene from the folder with the host the parent prepared,
// reports whether the restored scene matches the file it loaded, then keeps a wave busy
// until it is killed.
[[noreturn]] void PlayUntilKilled(Engine::Host& host, int fd) {
    host.Scenes().LoadScene(0);
    Infrastructure::Services::Save::SaveGameController* saves = nullptr;
    // The controller is looked up again after each step because the active scene can change while
    // loading. 600 frames of 1/60 s allow ten seconds of game time.
    for (int frame = 0; frame < 600 && !(saves && saves->HasRestored()); ++frame) {
        host.Step(Frame);
        Engine::Scene* scene = host.Scenes().ActiveScene();
        saves = scene && scene->Name() == "Gameplay" ? scene->FindFirst<Infrastructure::Services::Save::SaveGameController>(true)
                                                     : nullptr;
    }
    if (saves == nullptr) {
        // _exit skips the exit handlers and static destructors that this process inherited through
        // fork. The chain then reads the end of the pipe and reports the line as a problem.
        Say(fd, "R no restore");
        ::_exit(0);
    }
    Engine::Scene& scene = *host.Scenes().ActiveScene();
    auto& service = scene.Container()->Resolve<PlayerSaves::IPlayerSaveService>();
    const std::string path = service.SavePath();
    std::string verdict = "R ok";
    // A chain's first run finds no file and has nothing to compare, so its verdict stays ok.
    if (std::filesystem::exists(path)) {
        const auto loaded =
            PlayerSaves::PlayerSaveJsonSerializer().Deserialize(Engine::LocalFileSystem().ReadAllText(path));
        PlayerSaves::PlayerSaveData captured = service.Data();
        saves->CaptureState(captured);
        // Only the first mismatch is reported. The null check has to come first, because the
        // branches after it dereference the loaded tree.
        if (!loaded) verdict = "R the file does not read";
        else if (WorldItems(*loaded) != WorldItems(captured)) verdict = "R world items differ after the reload";
        else if (Plants(*loaded) != Plants(captured)) verdict = "R plants differ after the reload";
        else if (loaded->Wave->CurrentWaveAlive != captured.Wave->CurrentWaveAlive) verdict = "R zombies differ after the reload";
        else if (const auto problems = Inconsistencies(captured); !problems.empty()) verdict = "R restored: " + problems.front();
    }
    // Sent before the wave is driven on, so the verdict is in the pipe whenever the kill comes.
    Say(fd, verdict);

    TestSupport::EnterGameplay(scene);
    auto& installer = *scene.FindFirst<Runtime::Installers::GameplayInstaller>(true);
    auto& director = *installer.WaveDirector;
    auto& spawner = *installer.EnemySpawner;
    // A restored game may already be inside a wave and then simply plays on. Otherwise one is
    // queued, and up to 1000 steps of 0.1 s give its countdown 100 seconds of game time.
    if (director.Phase() != Runtime::Enemy::Spawning::WaveLoopPhase::WaveInProgress) {
        director.QueueWave(0);
        director.RequestStartCurrentWave();
        // The countdown, in long steps.
        for (int step = 0; step < 1000 && director.Phase() != Runtime::Enemy::Spawning::WaveLoopPhase::WaveInProgress; ++step) {
            host.Step(0.1f);
        }
    }
    auto& worldItems = scene.Container()->Resolve<Runtime::Interactable::Items::WorldItemsService>();
    // Every run is a fork of the same memory, so the process id is what gives each its own
    // sequence of lanes.
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    for (int frame = 0;; ++frame) {
        // At most one spawn a frame, and none from twelve living upwards. Every sixth frame the
        // living zombie with the smallest z is defeated if at least six are alive, so spawns and
        // deaths keep mixing while the field stays populated.
        if (spawner.CurrentWaveAlive() < 12) spawner.SpawnLane(static_cast<int>(random() % spawner.Lanes.size()));
        if (frame % 6 == 0) {
            Runtime::Enemy::Simple::SimpleEnemy* front = nullptr;
            for (auto* zombie : spawner.AliveEnemies()) {
                if (zombie && zombie->IsAlive() && (!front || zombie->GetTransform().Position().z < front->GetTransform().Position().z)) front = zombie;
            }
            if (front && spawner.CurrentWaveAlive() >= 6) front->Defeat();
        }
        // The player clears the corpses now and then, so the field holds a few dozen at most.
        if (const auto lying = worldItems.SpawnedItems(); lying.size() > 30) lying.front()->OnPickedUp();
        host.Step(Frame);
        // Tells the chain that the wave has been busy for 31 steps, about half a second of game
        // time; its random delay before the kill counts from here.
        if (frame == 30) Say(fd, "W");
    }
}

// One chain of runs in its own data folder, each run killed at a random moment of a busy
// wave and restoring what the run before it left. Reports "P <problem>" lines and, last,
// "N <runs that left a file>".
[[noreturn]] void RunChain(const std::filesystem::path& data, unsigned seed, int runs, int report) {
    std::mt19937 random(seed);
    // The game's content is registered once; each run forks from here and loads the scene,
    // as a start of the game would.
    Engine::Log::SetEchoToStderr(false);
    Engine::Host::ResetLoadHooksForTests();
    Engine::RenderSettings::Reset();
    Engine::HostOptions options;
    options.DataDirectory = data.string();
    // This process never loads a scene itself. Each fork gets its own copy of the prepared host,
    // so nothing but the data folder carries over from one run to the next.
    auto host = std::make_unique<TestSupport::PhysicsHost>(options);
    Content::RegisterGameContent(*host);
    Engine::Host::RunLoadHooks();
    int writtenRuns = 0;
    const auto problem = [&](int run, const std::string& text) {
        Say(report, "P " + data.filename().string() + " run " + std::to_string(run) + ": " + text);
    };
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        if (::pipe(fds) != 0) {
            problem(run, "no pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            problem(run, "no fork");
            break;
        }
        if (child == 0) {
            ::close(fds[0]);
            // Never returns, so the child cannot fall through into the chain's code below.
            PlayUntilKilled(*host, fds[1]);
        }
        ::close(fds[1]);
        std::string lines;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits for the busy wave, the end of the pipe or the 60 second deadline. The 200 ms poll
        // lets the deadline be checked even when the child is silent.
        while (lines.find("W\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fds[0], POLLIN, 0};
            if (::poll(&wait, 1, 200) <= 0) continue;
            char buffer[256];
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            lines.append(buffer, static_cast<std::size_t>(got));
        }
        // Adds 0 to 399 ms, so the kills land at different points of the play and its saving.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        // The verdict must be the very first line, so a child that died silently fails here too.
        // Newlines become spaces because the report is read line by line: "R no restore\n" has to
        // stay within one P line.
        if (lines.rfind("R ok\n", 0) != 0) {
            std::replace(lines.begin(), lines.end(), '\n', ' ');
            problem(run, lines);
        }

        const std::filesystem::path file = data / "player_save.v2.json";
        // A missing file is no problem in itself; it only lowers the count that the test checks at
        // the end.
        if (!std::filesystem::exists(file)) continue;
        ++writtenRuns;
        // Reading the file here also covers the chain's last run, whose save no later run
        // restores.
        const auto tree = PlayerSaves::PlayerSaveJsonSerializer().Deserialize(Engine::LocalFileSystem().ReadAllText(file.string()));
        if (!tree) {
            problem(run, "the file does not read");
            continue;
        }
        try {
            PlayerSaves::PlayerSaveValidator().ValidateOrThrow(*tree);
        } catch (const std::exception& error) {
            problem(run, error.what());
        }
        for (const std::string& found : Inconsistencies(*tree)) problem(run, found);
    }
    // Doubles as the end mark: a chain that stops early never sends it.
    Say(report, "N " + std::to_string(writtenRuns));
    ::_exit(0);
}

// A run killed at random moments of a busy wave, 100 times over: every file it leaves is
// whole and consistent, and the next run restores exactly what it holds. The kills run in
// four chains side by side, each in its own process and data folder.
TEST(SaveKill, AKilledBusyWaveAlwaysReloadsConsistent) {
    constexpr int Chains = 4;
    constexpr int RunsPerChain = 25;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("garden-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::vector<pid_t> leaders;
    std::vector<int> reports;
    for (int chain = 0; chain < Chains; ++chain) {
        const std::filesystem::path data = root / ("chain" + std::to_string(chain));
        std::filesystem::create_directories(data);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t leader = ::fork();
        ASSERT_GE(leader, 0);
        if (leader == 0) {
            ::close(fds[0]);
            // Fork also copied the read ends of the chains started earlier, which this one has no
            // use for.
            for (const int other : reports) ::close(other);
            RunChain(data, 20261227u + static_cast<unsigned>(chain), RunsPerChain, fds[1]);
        }
        ::close(fds[1]);
        leaders.push_back(leader);
        reports.push_back(fds[0]);
    }
    std::vector<std::string> problems;
    int writtenRuns = 0;
    for (std::size_t chain = 0; chain < leaders.size(); ++chain) {
        std::string text;
        char buffer[4096];
        // Reads to the end of the pipe before waiting for the process; the other way round, a
        // chain blocked on a full pipe would never exit.
        for (ssize_t got; (got = ::read(reports[chain], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
        ::close(reports[chain]);
        int status = 0;
        ::waitpid(leaders[chain], &status, 0);
        bool finished = false;
        for (std::size_t at = 0; at < text.size();) {
            // The minimum handles a last line without a newline. For "P a\nN 25\n" the ends are 3
            // and 8, and the next start, 9, equals the size and stops the loop.
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.rfind("P ", 0) == 0) problems.push_back(line.substr(2));
            if (line.rfind("N ", 0) == 0) {
                writtenRuns += std::stoi(line.substr(2));
                finished = true;
            }
        }
        // A chain counts as finished only with its N line and a clean exit; otherwise everything
        // it sent is kept in the problem text.
        if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            problems.push_back("chain " + std::to_string(chain) + " did not finish: " + text);
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
    // Of 4 x 25 = 100 runs, at most nine may end without a file. Two such runs in every chain
    // leave 92 and pass; three leave 88 and fail.
    EXPECT_GT(writtenRuns, 90);
    // Failed EXPECTs do not stop the test, so the saves are deleted then too and the problem texts
    // are what remains.
    std::filesystem::remove_all(root);
}

} // namespace
