#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class WaveDirector;
} // namespace Runtime::Enemy::Spawning

namespace Infrastructure::Services::Save {

class ISaveRequestService;

// The wave director and the spawner, kept in agreement: the WaveDirector and Wave sections.
class WaveSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Enemy::Spawning::EnemySpawner*, Runtime::Enemy::Spawning::WaveDirector*,
                                      ISaveRequestService*>;
    WaveSaveParticipant(Runtime::Enemy::Spawning::EnemySpawner* spawner, Runtime::Enemy::Spawning::WaveDirector* director,
                        ISaveRequestService* saveRequests)
        : spawner_(spawner), director_(director), saveRequests_(saveRequests) {}

    std::string Name() const override { return "Wave"; }
    bool IsReady() const override { return spawner_ != nullptr && director_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

    // Rule A: writes into the spawner record what the director record implies; true when
    // that changed anything.
    static bool SynchronizeWaveWithDirector(const PlayerSaves::WaveDirectorSaveData* director,
                                            PlayerSaves::WaveSaveData& wave);
    // Rule B: the two director records differ in what the restore depends on.
    static bool DirectorStateChanged(const PlayerSaves::WaveDirectorSaveData* saved,
                                     const PlayerSaves::WaveDirectorSaveData* restored);

private:
    Runtime::Enemy::Spawning::EnemySpawner* spawner_;
    Runtime::Enemy::Spawning::WaveDirector* director_;
    ISaveRequestService* saveRequests_;
};

} // namespace Infrastructure::Services::Save
