#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Component.h"

namespace Runtime::Audio {

// Marks the inside of a building: ambience is muffled while the listener stands in one
// of its boxes, footsteps sound on wood.
class IndoorAudioZone final : public Engine::Component {
public:
    // A box in the zone's local space.
    struct Room {
        glm::vec3 Center{0.0f};
        glm::vec3 Size{1.0f};
    };

    const std::vector<Room>& Rooms() const { return localRooms; }
    void Configure(std::vector<Room> rooms);
    // The point, taken into the zone's local space, lies inside any of its boxes.
    bool Contains(const glm::vec3& worldPosition) const;
    // Any enabled zone in an active object contains the point.
    static bool ContainsAny(const glm::vec3& worldPosition);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Room> localRooms{Room{}};
};

} // namespace Runtime::Audio
