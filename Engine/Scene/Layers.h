#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 object layers. Built in: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5; the game names its own (e.g. "Player", "Enemy") in the free slots.
class Layers {
public:
    static constexpr int Count = 32;

    // -1 when no layer has the name (the miss is logged).
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void Define(int layer, std::string name);
    // Mask of the named layers; unknown names are logged and skipped.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void ResetToDefaults();
};

struct LayerMask {
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
    static constexpr std::uint32_t Nothing = 0u;
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
    static bool Contains(std::uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }
};

} // namespace Engine
