#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::Bioroot { class BioRootOutputStorage; }

namespace Runtime::GameSignals {

// The outputs of a bioroot machine were collected by the player.
// Published as a shared object; the references it carries may be null.
class BioRootOutputCollectedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit BioRootOutputCollectedSignal(::Runtime::Bioroot::BioRootOutputStorage* storage) : storage_(storage) {}

    ::Runtime::Bioroot::BioRootOutputStorage* Storage() const { return storage_; }

private:
    ::Runtime::Bioroot::BioRootOutputStorage* storage_;
};

} // namespace Runtime::GameSignals
