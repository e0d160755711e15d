/*
 * Translates between layer names, indices and bit masks through one shared table of 32 names.
 * Lookups scan upward from index 0, so the lowest index wins when two layers share a name. Define
 * and ResetToDefaults change the table for later lookups, while masks built earlier keep their old
 * bits.
 */
#include "Engine/Scene/Layers.h"
#include "Engine/Core/Maths.h"

#include <array>
#include <mutex>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

std::array<std::string, Layers::Count> Defaults() {
    std::array<std::string, Layers::Count> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[6] = "Player";
    names[7] = "Enemy";
    // Renderers inside the house, so each floor can be shown or hidden as a whole.
    names[8] = "HouseGroundFloor";
    names[9] = "HouseUpperFloor";
    return names;
}

std::array<std::string, Layers::Count>& Names() {
    // Built on first use, so static initialisers elsewhere that call in early still find the
    // defaults filled in.
    static std::array<std::string, Layers::Count> names = Defaults();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        // Slots without a name, such as 3, are skipped so an empty query cannot match them.
        if (!names[Math::Slot(i)].empty() && names[Math::Slot(i)] == name) return i;
    }
    Log::Warning("Unknown layer name '" + std::string(name) + "'");
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[Math::Slot(layer)];
}

void Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        Log::Error("Layer index out of range: " + std::to_string(layer));
        return;
    }
    Names()[Math::Slot(layer)] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        // The unsigned 1 makes layer 31 a valid shift; "Water" and "UI" together give 16 | 32 =
        // 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::ResetToDefaults() { Names() = Defaults(); }

} // namespace Engine
