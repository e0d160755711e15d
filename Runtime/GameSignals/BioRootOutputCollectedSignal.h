#pragma once

namespace Runtime::Bioroot { class BioRootOutputStorage; }

namespace Runtime::GameSignals {

// The outputs of a bioroot machine were collected by the player.
// Published as a shared object; the references it carries may be null.
struct BioRootOutputCollectedSignal {
    ::Runtime::Bioroot::BioRootOutputStorage* Storage = nullptr;
};

} // namespace Runtime::GameSignals
