#pragma once

namespace Runtime::Bioroot { class BioRootOutputStorage; }

namespace Runtime::GameSignals {

// A bioroot machine's output storage changed its contents.
// Published as a shared object; the references it carries may be null.
struct BioRootContentsChangedSignal {
    ::Runtime::Bioroot::BioRootOutputStorage* Storage = nullptr;
};

} // namespace Runtime::GameSignals
