/*
 * Declares the save participant for items lying in the world. It works through five collaborators,
 * which the Inject list names in the same order as the constructor's parameters, so the two must
 * be changed together. The constructor only stores the pointers, and IsReady reports whether all
 * of them are there.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Engine { class IRandomValueSource; }
namespace Runtime::Interactable::Items { class WorldItemsService; }
namespace Runtime::Factory { class ISceneObjectFactory; }

namespace Infrastructure::Services::Save {

class ISaveIdentityResolver;
class SaveContentCatalog;

// World items: the scene's by their authored ids, and those spawned during play (drops,
// corpses) under generated ids, re-created from their item's template on restore.
class WorldItemsSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Interactable::Items::WorldItemsService*, Runtime::Factory::ISceneObjectFactory*, SaveContentCatalog*,
                                      ISaveIdentityResolver*, Engine::IRandomValueSource*>;
    // The random source gives the generated ids.
    WorldItemsSaveParticipant(Runtime::Interactable::Items::WorldItemsService* items, Runtime::Factory::ISceneObjectFactory* factory,
                              SaveContentCatalog* catalog, ISaveIdentityResolver* identities, Engine::IRandomValueSource* random)
        : items_(items), factory_(factory), catalog_(catalog), identities_(identities), random_(random) {}

    std::string Name() const override { return "WorldItems"; }
    // One null among the five is enough to make this false. The constructor takes nulls without
    // throwing, so this is where a missing collaborator shows.
    bool IsReady() const override {
        return items_ != nullptr && factory_ != nullptr && catalog_ != nullptr && identities_ != nullptr && random_ != nullptr;
    }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    // Plain pointers that this class never deletes; the objects must outlive the participant.
    Runtime::Interactable::Items::WorldItemsService* items_;
    Runtime::Factory::ISceneObjectFactory* factory_;
    SaveContentCatalog* catalog_;
    ISaveIdentityResolver* identities_;
    Engine::IRandomValueSource* random_;
};

} // namespace Infrastructure::Services::Save
