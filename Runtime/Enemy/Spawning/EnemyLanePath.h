#pragma once
#include <vector>

namespace Engine { class Transform; }

namespace Runtime::Enemy::Spawning {

// One lane of the field: where its zombies appear, its house end and one point per column
// (index = column). Zombies walk the columns from the last to the first.
struct EnemyLanePath {
    Engine::Transform* SpawnPoint = nullptr;
    Engine::Transform* LineEndPoint = nullptr;
    std::vector<Engine::Transform*> ColumnPoints;

    bool IsValid() const { return SpawnPoint != nullptr && LineEndPoint != nullptr; }

    // Fills a zombie's path and the column tag of each point: the columns high to low (or
    // the end point tagged as no column), then the approach points and the door target (-1).
    void BuildPathToDoor(const std::vector<Engine::Transform*>& doorApproachPoints, Engine::Transform* doorTarget,
                         std::vector<Engine::Transform*>& points, std::vector<int>& columnIndexes) const;
    void BuildPathToDoor(Engine::Transform* doorTarget, std::vector<Engine::Transform*>& points,
                         std::vector<int>& columnIndexes) const {
        BuildPathToDoor({}, doorTarget, points, columnIndexes);
    }
};

} // namespace Runtime::Enemy::Spawning
