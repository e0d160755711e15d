#pragma once

#include "Engine/DI/Inject.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Environment { class IGameClock; }
namespace Runtime::Inventory { class InventorySlot; }
namespace Runtime::Player { class Interactor; }

namespace Runtime::Processes {

class IProcessAccelerationTarget;

// Uses an accelerator item from the selected slot on a timed process: one item takes its
// game hours off, converted to progression seconds for the current day length.
class ProcessAccelerationService {
public:
    using Inject = Engine::DI::Inject<Infrastructure::Services::GameSignals::IGameSignalBus*,
                                      Environment::IGameClock*, Infrastructure::Services::Save::ISaveRequestService*>;

    // All three required: argument-null naming the first one missing.
    ProcessAccelerationService(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                               Environment::IGameClock* gameClock,
                               Infrastructure::Services::Save::ISaveRequestService* saveRequests);

    bool CanApply(IProcessAccelerationTarget* target, Player::Interactor* interactor,
                  const Inventory::InventorySlot& selectedSlot) const;
    // The target is asked before the item is taken, and a refusal leaves the slot as it was;
    // the item is used up only when the target advanced. The target's own save requests come
    // first, then the signal, then a checkpoint.
    bool TryApply(IProcessAccelerationTarget* target, Player::Interactor* interactor,
                  const Inventory::InventorySlot& selectedSlot);

    // Progression seconds one accelerator of that many hours takes off.
    float ToProgressionSeconds(float reductionHours) const;

private:
    Infrastructure::Services::GameSignals::IGameSignalBus& signalBus_;
    Environment::IGameClock& gameClock_;
    Infrastructure::Services::Save::ISaveRequestService& saveRequests_;
};

} // namespace Runtime::Processes
