#pragma once

namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct RunStateSaveData;
struct WaveDirectorSaveData;
} // namespace Infrastructure::Services::PlayerSaves

namespace Runtime::Tutorial {

// What the gift quests read of the save tree: their flags live in its run-state record,
// and how far the campaign got in its wave director section.
namespace TraderGiftRunState {

// The tree's run-state record; none without the service.
Infrastructure::Services::PlayerSaves::RunStateSaveData* Of(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves);
// The same, made empty in the tree when it has none.
Infrastructure::Services::PlayerSaves::RunStateSaveData* Ensure(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves);

// Wave n (1-based) is over: the saved index is past it, or on it with the wave's
// clean-up or completion under way.
bool HasFinishedWave(const Infrastructure::Services::PlayerSaves::WaveDirectorSaveData* saved, int n);
// The shovel's narrower test: index above 4, or 4 with the wave completed.
bool HasFinishedFifthWave(const Infrastructure::Services::PlayerSaves::WaveDirectorSaveData* saved);
// The tree's wave director section; none without the service or the section.
const Infrastructure::Services::PlayerSaves::WaveDirectorSaveData* SavedWaves(
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves);

} // namespace TraderGiftRunState

} // namespace Runtime::Tutorial
