#pragma once

namespace Config::Inventory::Item { class BioRootMaterialItemConfig; }
namespace Runtime::Bioroot { class BioRootProcessor; }
namespace Runtime::Player { class Interactor; }

namespace Runtime::GameSignals {

// A bioroot processing job was queued by the interactor who fed the machine.
// Published as a shared object; the references it carries may be null.
struct BioRootProcessingStartedSignal {
    ::Runtime::Bioroot::BioRootProcessor* Processor = nullptr;
    const ::Config::Inventory::Item::BioRootMaterialItemConfig* Material = nullptr;
    ::Runtime::Player::Interactor* Interactor = nullptr;
};

} // namespace Runtime::GameSignals
