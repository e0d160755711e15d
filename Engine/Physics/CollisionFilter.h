#pragma once
#include <array>
#include <cstdint>
#include <unordered_set>

namespace Engine {

class Collider;

// Which pairs of colliders may touch: the layer collision matrix, pairs ignored by
// code, and the per-collider layer overrides (see Collider). Queries do not use it.
class CollisionFilter {
public:
    CollisionFilter();

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // Drops every ignored pair that names the collider.
    void Forget(std::uint64_t colliderId);

    bool ShouldCollide(const Collider& a, const Collider& b) const;

private:
    struct PairHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
            return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };
    static std::pair<std::uint64_t, std::uint64_t> Key(std::uint64_t a, std::uint64_t b) {
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }

    std::array<std::uint32_t, 32> matrix_;
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash> ignored_;
};

} // namespace Engine
