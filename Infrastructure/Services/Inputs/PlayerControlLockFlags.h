#pragma once
#include <cstdint>

namespace Infrastructure::Services::Inputs {

// What a control lock takes away. Every lock in the game takes Gameplay (all four).
enum class PlayerControlLockFlags : std::uint32_t {
    None = 0,
    Movement = 1,
    Look = 2,
    Interaction = 4,
    Inventory = 8,
    Gameplay = 15,
};

constexpr PlayerControlLockFlags operator|(PlayerControlLockFlags a, PlayerControlLockFlags b) {
    return static_cast<PlayerControlLockFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr PlayerControlLockFlags operator&(PlayerControlLockFlags a, PlayerControlLockFlags b) {
    return static_cast<PlayerControlLockFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// Whether the two share a flag.
constexpr bool HasAny(PlayerControlLockFlags value, PlayerControlLockFlags flags) {
    return (value & flags) != PlayerControlLockFlags::None;
}

} // namespace Infrastructure::Services::Inputs
