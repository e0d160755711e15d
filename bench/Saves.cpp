// Save costs on a large run (35 inventory slots, 45 plant places, 200 zombies, a full
// shop): serialising without capture, the atomic write, a whole save, and loading with
// migration and validation. The raw write-flush-rename of the same bytes stands beside the
// atomic write so the overhead over the disk's own cost is visible. Medians are reported.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTreeBuilders.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;

class QuietDiagnostics final : public IPlayerSaveDiagnostics {
public:
    void Report(PlayerSaveDiagnosticSeverity, const std::string&, const std::string&, const std::string&,
                const std::exception*) override {}
};

// A scratch folder on the same disk as the system's temporary folder.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "garden-bench-saves-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

const PlayerSaveData& LargeTree() {
    static const PlayerSaveData tree = SaveTrees::LargeValidTree();
    return tree;
}

const std::string& LargeText() {
    static const std::string text = PlayerSaveJsonSerializer().Serialize(LargeTree());
    return text;
}

void Serialize(benchmark::State& state) {
    PlayerSaveJsonSerializer serializer;
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Serialize(LargeTree()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeText().size()));
}

void Validate(benchmark::State& state) {
    PlayerSaveValidator validator;
    for (auto _ : state) validator.ValidateOrThrow(LargeTree());
}

void AtomicWrite(benchmark::State& state) {
    Scratch scratch;
    Engine::LocalFileSystem fileSystem;
    Engine::FixedUtcClock clock;
    LocalJsonPlayerSaveStorage storage(scratch.File("player_save.v2.json"), fileSystem, clock);
    storage.WriteAllTextAtomic(LargeText()); // later writes replace and keep a previous copy
    for (auto _ : state) storage.WriteAllTextAtomic(LargeText());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeText().size()));
}

// The disk's own cost for the same bytes: write, flush, rename, flush the folder.
void RawWriteFlushRename(benchmark::State& state) {
    Scratch scratch;
    const std::string temporary = scratch.File("raw.json.tmp");
    const std::string target = scratch.File("raw.json");
    const std::string& text = LargeText();
    const std::string folder = std::filesystem::path(target).parent_path().string();
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("raw write failed");
            break;
        }
        ::close(fd);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("rename failed");
            break;
        }
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// What an autosave costs after capture: validate, serialise, write atomically.
void Save(benchmark::State& state) {
    Scratch scratch;
    Engine::LocalFileSystem fileSystem;
    Engine::FixedUtcClock clock;
    LocalJsonPlayerSaveStorage storage(scratch.File("player_save.v2.json"), fileSystem, clock);
    QuietDiagnostics diagnostics;
    PlayerSaveService service(storage, &diagnostics);
    service.Data() = LargeTree();
    service.Save();
    for (auto _ : state) service.Save();
}

// Reading the file, migrating it to the current version and validating it.
void LoadWithValidation(benchmark::State& state) {
    Scratch scratch;
    Engine::LocalFileSystem fileSystem;
    Engine::FixedUtcClock clock;
    LocalJsonPlayerSaveStorage storage(scratch.File("player_save.v2.json"), fileSystem, clock);
    storage.WriteAllTextAtomic(LargeText());
    QuietDiagnostics diagnostics;
    PlayerSaveService service(storage, &diagnostics);
    for (auto _ : state) {
        service.Reload();
        benchmark::DoNotOptimize(service.Data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeText().size()));
}

void Median(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true)->DisplayAggregatesOnly(true);
}

BENCHMARK(Serialize)->Apply(Median);
BENCHMARK(Validate)->Apply(Median);
BENCHMARK(AtomicWrite)->Apply(Median);
BENCHMARK(RawWriteFlushRename)->Apply(Median);
BENCHMARK(Save)->Apply(Median);
BENCHMARK(LoadWithValidation)->Apply(Median);

} // namespace
