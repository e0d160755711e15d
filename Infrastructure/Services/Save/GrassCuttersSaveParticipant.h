#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::GrassCutters { class GrassCuttersService; }

namespace Infrastructure::Services::Save {

// The lane mowers by their own Id (a blank Id is not saved): the GrassCutters section.
class GrassCuttersSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::GrassCutters::GrassCuttersService*>;
    explicit GrassCuttersSaveParticipant(Runtime::GrassCutters::GrassCuttersService* cutters)
        : cutters_(cutters) {}

    std::string Name() const override { return "GrassCutters"; }
    bool IsReady() const override { return cutters_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    Runtime::GrassCutters::GrassCuttersService* cutters_;
};

} // namespace Infrastructure::Services::Save
