#pragma once
#include <glm/vec3.hpp>

#include "Content/Scenes/GardenField.h"

namespace Engine {
class IResources;
class Scene;
} // namespace Engine

namespace Content {

struct ZombieTemplates;

// The garden field as the zombies walk it: the plant field's five lanes and nine columns
// (column points on the places' centres, so a zombie meets the plants of its lane), the
// spawn points inside the north fence, the lane ends between column 0 and the house.
struct GardenField {
    static constexpr int Lanes = FieldLanes;
    static constexpr int Columns = FieldColumns;
    static constexpr float SpawnZ = 16.0f;
    static constexpr float LaneEndZ = -3.0f;
    // Behind column 0. A zombie of an outer lane cuts across to the door from column 0,
    // passing up to about 1.25 m from its mower: the mowers reach a little further.
    static constexpr float MowerZ = -2.6f;
    static constexpr float MowerActivationDistance = 1.5f;
    static float LaneX(int lane) { return FieldWestX + FieldLaneSpacing * static_cast<float>(lane); }
    static glm::vec3 PlaceCentre(int lane, int column) {
        return {LaneX(lane), 0.0f, FieldHouseZ + FieldColumnSpacing * static_cast<float>(column)};
    }
};

// Adds the enemy spawner with its lanes and door route, the wave director over the wave
// schedule, and a mower with its marker per lane, to the Gameplay scene and its installer.
void BuildZombieField(Engine::Scene& scene, Engine::IResources& resources, const ZombieTemplates& templates);

} // namespace Content
