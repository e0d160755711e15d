/*
 * Keeps the list of met zombie types inside the player's save data and tells listeners when it
 * grows. Both methods fetch the data from the save service on each call, so no copy here can go
 * stale. The two services are held by reference and must outlive this object.
 */
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"

namespace Runtime::Enemy::Encyclopedia {
namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

ZombieDiscoveryService::ZombieDiscoveryService(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                               Infrastructure::Services::Save::ISaveRequestService* requests)
    : saves_(Engine::RequireNotNull(saves, "saves")), requests_(Engine::RequireNotNull(requests, "requests")) {}

// Ids are compared exactly, including case. A list not yet created means nothing was met, and
// empty elements are skipped.
bool ZombieDiscoveryService::IsDiscovered(const std::string& id) const {
    if (IsBlank(id)) return false;
    const auto& list = saves_.Data().DiscoveredZombieIds;
    if (!list) return false;
    return std::any_of(list->begin(), list->end(), [&](const auto& known) { return known && *known == id; });
}

bool ZombieDiscoveryService::Discover(const std::string& id) {
    if (IsBlank(id) || IsDiscovered(id)) return false;
    auto& list = saves_.Data().DiscoveredZombieIds;
    if (!list) list.emplace();
    // Stored before the request and the event, so a Changed handler that calls IsDiscovered
    // already gets true.
    list->emplace_back(id);
    requests_.RequestCheckpoint();
    Changed.Raise();
    return true;
}

} // namespace Runtime::Enemy::Encyclopedia
