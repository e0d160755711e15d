/*
 * Declares the participant that joins three collaborators: the service lists the places, the
 * resolver names them and the catalog finds their plants.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Interactable::Target::PlantPlace { class PlantPlacesService; }

namespace Infrastructure::Services::Save {

// Forward declarations are enough because the header only stores and compares pointers; the source
// file includes the full types.
class ISaveIdentityResolver;
class SaveContentCatalog;

// The field's plant places by save id, with their plants: the PlantPlaces section.
class PlantPlacesSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Interactable::Target::PlantPlace::PlantPlacesService*, SaveContentCatalog*, ISaveIdentityResolver*>;
    // The parameters keep the order of the Inject list above, so change both together.
    PlantPlacesSaveParticipant(Runtime::Interactable::Target::PlantPlace::PlantPlacesService* places, SaveContentCatalog* catalog,
                               ISaveIdentityResolver* identities)
        : places_(places), catalog_(catalog), identities_(identities) {}

    std::string Name() const override { return "PlantPlaces"; }
    // Capture and restore both return early unless this holds, which makes their later
    // dereferences valid.
    bool IsReady() const override { return places_ != nullptr && catalog_ != nullptr && identities_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    Runtime::Interactable::Target::PlantPlace::PlantPlacesService* places_;
    SaveContentCatalog* catalog_;
    ISaveIdentityResolver* identities_;
};

} // namespace Infrastructure::Services::Save
