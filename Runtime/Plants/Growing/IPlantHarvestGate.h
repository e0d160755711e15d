#pragma once

namespace Runtime::Plants::Growing {

// Held on a pot's own object by whatever may hold its harvest back (the tutorial).
class IPlantHarvestGate {
public:
    virtual ~IPlantHarvestGate() = default;
    virtual bool CanHarvest() const = 0;
};

} // namespace Runtime::Plants::Growing
