/*
 * Lets one injected workbench take part in saving, through a plain pointer that this class never
 * deletes.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Infrastructure::Services::Save {

// The breeding workbench: the SeedBreeding section.
class SeedBreedingSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::SeedBreeding::SeedBreedingWorkbench*>;
    explicit SeedBreedingSaveParticipant(Runtime::SeedBreeding::SeedBreedingWorkbench* workbench) : workbench_(workbench) {}

    std::string Name() const override { return "SeedBreeding"; }
    // Capture and restore repeat this null test themselves, so calling them on a participant that
    // is not ready does nothing.
    bool IsReady() const override { return workbench_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    // May be null, in which case the section already in the save data survives a capture.
    Runtime::SeedBreeding::SeedBreedingWorkbench* workbench_;
};

} // namespace Infrastructure::Services::Save
