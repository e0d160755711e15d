#pragma once

namespace Runtime::Plants::Growing { class PlantPot; }

namespace Runtime::GameSignals {

// A grown plant was harvested from its pot.
// Published as a shared object; the references it carries may be null.
struct PlantPotHarvestedSignal {
    ::Runtime::Plants::Growing::PlantPot* Pot = nullptr;
};

} // namespace Runtime::GameSignals
