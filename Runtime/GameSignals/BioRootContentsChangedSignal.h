#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::Bioroot { class BioRootOutputStorage; }

namespace Runtime::GameSignals {

// A bioroot machine's output storage changed its contents.
// Published as a shared object; the references it carries may be null.
class BioRootContentsChangedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit BioRootContentsChangedSignal(::Runtime::Bioroot::BioRootOutputStorage* storage) : storage_(storage) {}

    ::Runtime::Bioroot::BioRootOutputStorage* Storage() const { return storage_; }

private:
    ::Runtime::Bioroot::BioRootOutputStorage* storage_;
};

} // namespace Runtime::GameSignals
