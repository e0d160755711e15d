#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Bioroot {
class BioRootOutputStackBuilder;
class BioRootsService;
} // namespace Runtime::Bioroot

namespace Infrastructure::Services::Save {

class ISaveIdentityResolver;
class SaveContentCatalog;

// The bioroot machines by save id, with the output rolls' drop pity and progressive
// rewards: the BioRoots, BioRootDropPity and BioRootProgressiveRewards sections.
class BioRootsSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Bioroot::BioRootsService*, SaveContentCatalog*, ISaveIdentityResolver*,
                                      Runtime::Bioroot::BioRootOutputStackBuilder*>;
    BioRootsSaveParticipant(Runtime::Bioroot::BioRootsService* bioRoots, SaveContentCatalog* catalog,
                            ISaveIdentityResolver* identities, Runtime::Bioroot::BioRootOutputStackBuilder* outputs)
        : bioRoots_(bioRoots), catalog_(catalog), identities_(identities), outputs_(outputs) {}

    std::string Name() const override { return "BioRoots"; }
    // The output builder is optional.
    bool IsReady() const override { return bioRoots_ != nullptr && catalog_ != nullptr && identities_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    Runtime::Bioroot::BioRootsService* bioRoots_;
    SaveContentCatalog* catalog_;
    ISaveIdentityResolver* identities_;
    Runtime::Bioroot::BioRootOutputStackBuilder* outputs_;
};

} // namespace Infrastructure::Services::Save
