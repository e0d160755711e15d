#pragma once

namespace Config::Inventory::Item {

// What a plant item's template must carry: the defender a plant place plants. The plant
// implements it, so the item config checks its template at load without knowing plants.
class IPlantDefender {
public:
    virtual ~IPlantDefender() = default;
};

} // namespace Config::Inventory::Item
