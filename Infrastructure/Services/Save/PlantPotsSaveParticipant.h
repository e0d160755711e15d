/*
 * Declares the pot participant, which takes its objects from one service and their save ids from a
 * resolver.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Plants::Growing { class PlantPotsService; }

namespace Infrastructure::Services::Save {

class ISaveIdentityResolver;

// The scene's pots by save id: the PlantPots section.
class PlantPotsSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Plants::Growing::PlantPotsService*, ISaveIdentityResolver*>;
    // Stores both pointers as given, null included; the checks happen at each call.
    PlantPotsSaveParticipant(Runtime::Plants::Growing::PlantPotsService* pots, ISaveIdentityResolver* identities)
        : pots_(pots), identities_(identities) {}

    std::string Name() const override { return "PlantPots"; }
    bool IsReady() const override { return pots_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    // Neither pointer is owned, so both objects must stay alive for as long as capture or restore
    // can run.
    Runtime::Plants::Growing::PlantPotsService* pots_;
    ISaveIdentityResolver* identities_;
};

} // namespace Infrastructure::Services::Save
