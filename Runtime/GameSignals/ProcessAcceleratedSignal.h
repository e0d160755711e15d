#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class ProcessAcceleratorItemConfig; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Processes { class IProcessAccelerationTarget; }

namespace Runtime::GameSignals {

// An accelerator item shortened a timed process.
// Published as a shared object; the references it carries may be null.
class ProcessAcceleratedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    ProcessAcceleratedSignal(::Runtime::Processes::IProcessAccelerationTarget* target,
        const ::Config::Inventory::Item::ProcessAcceleratorItemConfig* accelerator,
        ::Runtime::Player::Interactor* interactor)
        : target_(target), accelerator_(accelerator), interactor_(interactor) {}

    ::Runtime::Processes::IProcessAccelerationTarget* Target() const { return target_; }
    const ::Config::Inventory::Item::ProcessAcceleratorItemConfig* Accelerator() const { return accelerator_; }
    ::Runtime::Player::Interactor* Interactor() const { return interactor_; }

private:
    ::Runtime::Processes::IProcessAccelerationTarget* target_;
    const ::Config::Inventory::Item::ProcessAcceleratorItemConfig* accelerator_;
    ::Runtime::Player::Interactor* interactor_;
};

} // namespace Runtime::GameSignals
