/*
 * Builds a lane's route to the door as two parallel lists, points and column indexes, which must
 * stay the same length.
 */
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Spawning/EnemyLanePath.h"

#include <climits>

namespace Runtime::Enemy::Spawning {

void EnemyLanePath::BuildPathToDoor(const std::vector<Engine::Transform*>& doorApproachPoints,
                                    Engine::Transform* doorTarget, std::vector<Engine::Transform*>& points,
                                    std::vector<int>& columnIndexes) const {
    points.clear();
    columnIndexes.clear();
    if (!ColumnPoints.empty()) {
        // Walks from the highest column down to 0. A null point is skipped without renumbering:
        // three columns with the middle one null give 2, 0.
        for (int i = static_cast<int>(ColumnPoints.size()) - 1; i >= 0; --i) {
            if (ColumnPoints[static_cast<std::size_t>(i)] == nullptr) continue;
            points.push_back(ColumnPoints[static_cast<std::size_t>(i)]);
            columnIndexes.push_back(i);
        }
    } else if (LineEndPoint != nullptr) {
        points.push_back(LineEndPoint);
        columnIndexes.push_back(INT_MAX);
    }
    const auto append = [&](Engine::Transform* point) {
        // Drops only a repeat of the point just before, such as a door target that is also the
        // last approach point.
        if (point == nullptr || (!points.empty() && points.back() == point)) return;
        points.push_back(point);
        columnIndexes.push_back(-1);
    };
    for (Engine::Transform* point : doorApproachPoints) append(point);
    append(doorTarget);
}

} // namespace Runtime::Enemy::Spawning
