/*
 * Answers whether a world point is indoors by searching a static list of zones, each testing its
 * own boxes in local space. Zones join the list in OnEnable and leave it in OnDisable. The list
 * holds weak references, so the search checks each one before use.
 */
#include "Runtime/Audio/Core/IndoorAudioZone.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "Engine/Scene/Transform.h"

namespace Runtime::Audio {
namespace {

std::vector<Engine::WeakRef<IndoorAudioZone>>& Active() {
    static std::vector<Engine::WeakRef<IndoorAudioZone>> zones;
    return zones;
}

} // namespace

void IndoorAudioZone::Configure(std::vector<Room> rooms) { localRooms = std::move(rooms); }

bool IndoorAudioZone::Contains(const glm::vec3& worldPosition) const {
    const glm::vec3 local = GetTransform().InverseTransformPoint(worldPosition);
    for (const Room& room : localRooms) {
        const glm::vec3 offset = glm::abs(local - room.Center);
        // Taking the absolute size lets a negative one work, and faces count as inside: Center 1
        // with Size 4 covers -1 to 3.
        const glm::vec3 half = glm::abs(room.Size) * 0.5f;
        if (offset.x <= half.x && offset.y <= half.y && offset.z <= half.z) return true;
    }
    return false;
}

bool IndoorAudioZone::ContainsAny(const glm::vec3& worldPosition) {
    for (const auto& ref : Active()) {
        const IndoorAudioZone* zone = ref.GetLive();
        if (zone && zone->IsActiveAndEnabled() && zone->Contains(worldPosition)) return true;
    }
    return false;
}

void IndoorAudioZone::OnEnable() {
    auto& zones = Active();
    // Dropping this zone's old entry along with dead ones keeps a repeated enable from listing it
    // twice.
    zones.erase(std::remove_if(zones.begin(), zones.end(), [this](const auto& ref) { return !ref.Get() || ref.Get() == this; }),
                zones.end());
    zones.emplace_back(this);
}

void IndoorAudioZone::OnDisable() {
    auto& zones = Active();
    zones.erase(std::remove_if(zones.begin(), zones.end(), [this](const auto& ref) { return !ref.Get() || ref.Get() == this; }),
                zones.end());
}

} // namespace Runtime::Audio
