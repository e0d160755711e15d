/*
 * Connects the door service and the id resolver to the save participant interface; both are
 * injected, and neither is deleted here.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Doors { class SimpleDoorsService; }

namespace Infrastructure::Services::Save {

class ISaveIdentityResolver;

// The scene's simple doors by save id: the SimpleDoors section.
class SimpleDoorsSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Doors::SimpleDoorsService*, ISaveIdentityResolver*>;
    SimpleDoorsSaveParticipant(Runtime::Doors::SimpleDoorsService* doors, ISaveIdentityResolver* identities)
        : doors_(doors), identities_(identities) {}

    std::string Name() const override { return "SimpleDoors"; }
    // Covers the doors only; capture and restore also need the resolver and do nothing without it.
    bool IsReady() const override { return doors_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    Runtime::Doors::SimpleDoorsService* doors_;
    // Links a live door to its saved record, so both directions depend on it.
    ISaveIdentityResolver* identities_;
};

} // namespace Infrastructure::Services::Save
