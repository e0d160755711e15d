#pragma once
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/DI/Inject.h"

namespace Infrastructure::Services::PlayerSaves { class IPlayerSaveService; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }

namespace Runtime::Enemy::Encyclopedia {

// Remembers the zombie types the player has met, in the order met, straight in the save tree.
class ZombieDiscoveryService {
public:
    using Inject = Engine::DI::Inject<Infrastructure::Services::PlayerSaves::IPlayerSaveService*,
                                      Infrastructure::Services::Save::ISaveRequestService*>;
    // Argument-null naming "saves" or "requests".
    ZombieDiscoveryService(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                           Infrastructure::Services::Save::ISaveRequestService* requests);

    bool IsDiscovered(const std::string& id) const;
    // Records a newly met type: a checkpoint request and Changed; false for a blank or known id.
    bool Discover(const std::string& id);

    Engine::Event<> Changed;

private:
    Infrastructure::Services::PlayerSaves::IPlayerSaveService& saves_;
    Infrastructure::Services::Save::ISaveRequestService& requests_;
};

} // namespace Runtime::Enemy::Encyclopedia
