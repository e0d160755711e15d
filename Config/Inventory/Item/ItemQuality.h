#pragma once
#include <array>
#include <string>

namespace Config::Inventory::Item {

// Stored as int in assets and saves. Only plants and seeds carry a quality.
enum class ItemQuality {
    Common = 0,
    Rare = 1,
    Epic = 2,
};

inline constexpr std::array<ItemQuality, 3> AllItemQualities{ItemQuality::Common, ItemQuality::Rare,
                                                             ItemQuality::Epic};

inline constexpr bool IsDefinedItemQuality(int value) {
    return value >= static_cast<int>(ItemQuality::Common) && value <= static_cast<int>(ItemQuality::Epic);
}

// The enumeration name ("Common", "Rare", "Epic"); the number for values outside it.
std::string ToString(ItemQuality quality);

} // namespace Config::Inventory::Item
