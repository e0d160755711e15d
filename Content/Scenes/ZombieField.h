#pragma once
#include <glm/vec3.hpp>

namespace Engine {
class IResources;
class Scene;
} // namespace Engine

namespace Content {

struct ZombieTemplates;

// The garden field as the zombies walk it: five lanes along the beds, nine columns from
// the house (column 0) to the north fence, the spawn points inside the fence.
struct GardenField {
    static constexpr int Lanes = 5;
    static constexpr int Columns = 9;
    static constexpr float SpawnZ = 16.0f;
    static constexpr float ColumnZeroZ = -2.0f;
    static constexpr float ColumnSpacing = 1.5f;
    static constexpr float LaneEndZ = -3.0f;
    static constexpr float MowerZ = -2.9f;
    static float LaneX(int lane) { return -9.0f + 4.5f * static_cast<float>(lane); }
    static glm::vec3 PlaceCentre(int lane, int column) {
        return {LaneX(lane), 0.0f, ColumnZeroZ + ColumnSpacing * static_cast<float>(column)};
    }
};

// Adds the enemy spawner with its lanes and door route, the wave director over the wave
// schedule, and a mower with its marker per lane, to the Gameplay scene and its installer.
void BuildZombieField(Engine::Scene& scene, Engine::IResources& resources, const ZombieTemplates& templates);

} // namespace Content
