#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::Plants::Growing { class PlantPot; }

namespace Runtime::GameSignals {

// A grown plant was harvested from its pot.
// Published as a shared object; the references it carries may be null.
class PlantPotHarvestedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit PlantPotHarvestedSignal(::Runtime::Plants::Growing::PlantPot* pot) : pot_(pot) {}

    ::Runtime::Plants::Growing::PlantPot* Pot() const { return pot_; }

private:
    ::Runtime::Plants::Growing::PlantPot* pot_;
};

} // namespace Runtime::GameSignals
