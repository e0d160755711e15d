#pragma once

namespace Config::Inventory::Item { class ProcessAcceleratorItemConfig; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Processes { class IProcessAccelerationTarget; }

namespace Runtime::GameSignals {

// An accelerator item shortened a timed process.
// Published as a shared object; the references it carries may be null.
struct ProcessAcceleratedSignal {
    ::Runtime::Processes::IProcessAccelerationTarget* Target = nullptr;
    const ::Config::Inventory::Item::ProcessAcceleratorItemConfig* Accelerator = nullptr;
    ::Runtime::Player::Interactor* Interactor = nullptr;
};

} // namespace Runtime::GameSignals
