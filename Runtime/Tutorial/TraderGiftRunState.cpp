/*
 * Null-tolerant access to the optional save sections, plus the tests for how far the waves got.
 * The returned pointers lead into the save tree itself, so writes through them change the save,
 * and they must not outlive the record they point to.
 */
#include "Runtime/Tutorial/TraderGiftRunState.h"

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"

namespace Runtime::Tutorial::TraderGiftRunState {

using Infrastructure::Services::PlayerSaves::IPlayerSaveService;
using Infrastructure::Services::PlayerSaves::RunStateSaveData;
using Infrastructure::Services::PlayerSaves::WaveDirectorSaveData;
using Enemy::Spawning::WaveLoopPhase;

RunStateSaveData* Of(IPlayerSaveService* saves) {
    if (saves == nullptr) return nullptr;
    auto& record = saves->Data().RunState;
    return record ? &*record : nullptr;
}

RunStateSaveData* Ensure(IPlayerSaveService* saves) {
    if (saves == nullptr) return nullptr;
    auto& record = saves->Data().RunState;
    if (!record) record.emplace();
    return &*record;
}

const WaveDirectorSaveData* SavedWaves(IPlayerSaveService* saves) {
    if (saves == nullptr) return nullptr;
    const auto& section = saves->Data().WaveDirector;
    return section ? &*section : nullptr;
}

// For n = 5, index 5 passes in any phase, while index 4 passes only in PostWaveCleanup or
// Completed. Without HasState the index is not consulted.
bool HasFinishedWave(const WaveDirectorSaveData* saved, int n) {
    if (saved == nullptr || !saved->HasState) return false;
    if (saved->CurrentWaveIndex >= n) return true;
    return saved->CurrentWaveIndex == n - 1 && (saved->Phase == static_cast<int>(WaveLoopPhase::PostWaveCleanup) ||
                                                saved->Phase == static_cast<int>(WaveLoopPhase::Completed));
}

// Index 4 in PostWaveCleanup fails here, although HasFinishedWave(saved, 5) accepts it.
bool HasFinishedFifthWave(const WaveDirectorSaveData* saved) {
    if (saved == nullptr || !saved->HasState) return false;
    return saved->CurrentWaveIndex > 4 ||
           (saved->CurrentWaveIndex == 4 && saved->Phase == static_cast<int>(WaveLoopPhase::Completed));
}

} // namespace Runtime::Tutorial::TraderGiftRunState
