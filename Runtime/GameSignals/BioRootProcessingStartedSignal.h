#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class BioRootMaterialItemConfig; }
namespace Runtime::Bioroot { class BioRootProcessor; }
namespace Runtime::Player { class Interactor; }

namespace Runtime::GameSignals {

// A bioroot processing job was queued by the interactor who fed the machine.
// Published as a shared object; the references it carries may be null.
class BioRootProcessingStartedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    BioRootProcessingStartedSignal(::Runtime::Bioroot::BioRootProcessor* processor,
        const ::Config::Inventory::Item::BioRootMaterialItemConfig* material,
        ::Runtime::Player::Interactor* interactor)
        : processor_(processor), material_(material), interactor_(interactor) {}

    ::Runtime::Bioroot::BioRootProcessor* Processor() const { return processor_; }
    const ::Config::Inventory::Item::BioRootMaterialItemConfig* Material() const { return material_; }
    ::Runtime::Player::Interactor* Interactor() const { return interactor_; }

private:
    ::Runtime::Bioroot::BioRootProcessor* processor_;
    const ::Config::Inventory::Item::BioRootMaterialItemConfig* material_;
    ::Runtime::Player::Interactor* interactor_;
};

} // namespace Runtime::GameSignals
