/*
 * Computes arcs under constant gravity in closed form, so a position depends only on time and not
 * on earlier steps. The constructor settles the flight time and solves the launch velocity for it,
 * the position methods evaluate the result, and Intercept builds arcs repeatedly to lead a moving
 * target.
 */
#include "Runtime/Plants/Attack/MortarTrajectory.h"

#include <algorithm>
#include <cmath>

namespace Runtime::Plants::Attack {
namespace {

float AtLeast(float value, float minimum) { return std::isnan(value) ? minimum : std::max(minimum, value); }

} // namespace

MortarTrajectory::MortarTrajectory(const glm::vec3& start, const glm::vec3& end, float horizontalSpeed,
                                   float clearance, float gravity)
    : Start(start), End(end) {
    const float g = AtLeast(gravity, 0.1f);
    // The clearance floor puts the apex above both ends, which keeps both roots real and Duration
    // above zero even when start equals end.
    const float apex = std::max(start.y, end.y) + AtLeast(clearance, 0.05f);
    // Each leg takes sqrt(2h / g): with g 10, a 5 m climb and a 5 m fall take 1 s each.
    const float climbAndFall = std::sqrt(2.0f * (apex - start.y) / g) + std::sqrt(2.0f * (apex - end.y) / g);
    const float dx = end.x - start.x;
    const float dz = end.z - start.z;
    const float across = std::sqrt(dx * dx + dz * dz) / AtLeast(horizontalSpeed, 0.1f);
    // The larger wins: far targets give a flatter, longer arc than the clearance asks for.
    Duration = std::max(climbAndFall, across);
    Gravity = g;
    // The upward g * Duration / 2 cancels gravity's drop at time Duration, so the arc finishes at
    // End.
    Velocity = (end - start) / Duration + glm::vec3(0.0f, 1.0f, 0.0f) * (0.5f * g * Duration);
}

glm::vec3 MortarTrajectory::Position(float time) const {
    return PositionUnclamped(std::clamp(time, 0.0f, Duration));
}

glm::vec3 MortarTrajectory::PositionUnclamped(float time) const {
    return Start + Velocity * time + glm::vec3(0.0f, -1.0f, 0.0f) * (0.5f * Gravity * time * time);
}

MortarTrajectory MortarTrajectory::Intercept(const glm::vec3& start, const glm::vec3& target,
                                             const glm::vec3& targetVelocity, float speed, float clearance,
                                             float gravity) {
    MortarTrajectory arc(start, target, speed, clearance, gravity);
    // The lead is always taken from the original target: at 2 m/s and a 1.5 s arc the next aim is
    // 3 m ahead.
    for (int i = 0; i < 5; ++i) {
        const float t = arc.Duration;
        // The target's vertical velocity is ignored.
        arc = MortarTrajectory(start, target + glm::vec3(targetVelocity.x * t, 0.0f, targetVelocity.z * t), speed,
                               clearance, gravity);
    }
    return arc;
}

} // namespace Runtime::Plants::Attack
