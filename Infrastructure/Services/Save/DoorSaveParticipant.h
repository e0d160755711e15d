/*
 * Declares the participant that ties one door to the save tree; its readiness depends on that door
 * alone.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Doors { class Door; }

namespace Infrastructure::Services::Save {

// The house door: the MainDoor section.
class DoorSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Doors::Door*>;
    explicit DoorSaveParticipant(Runtime::Doors::Door* door)
        : door_(door) {}

    std::string Name() const override { return "MainDoor"; }
    bool IsReady() const override { return door_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    // Borrowed: the participant never deletes the door, which must outlive it or at least its last
    // call.
    Runtime::Doors::Door* door_;
};

} // namespace Infrastructure::Services::Save
