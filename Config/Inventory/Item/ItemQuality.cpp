/*
 * Gives a quality its text; a value outside the enumeration falls past the switch and becomes its
 * number.
 */
#include "Config/Inventory/Item/ItemQuality.h"

namespace Config::Inventory::Item {

std::string ToString(ItemQuality quality) {
    switch (quality) {
    case ItemQuality::Common: return "Common";
    case ItemQuality::Rare: return "Rare";
    case ItemQuality::Epic: return "Epic";
    }
    return std::to_string(static_cast<int>(quality));
}

} // namespace Config::Inventory::Item
