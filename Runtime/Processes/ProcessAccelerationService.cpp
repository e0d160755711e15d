/*
 * Spends one accelerator item to move a timed process forward. CanApply checks the target, the
 * interactor and the item without taking anything, and TryApply repeats that check before it takes
 * the item, advances the target and announces the use. The item is taken before the target
 * advances, so both failure paths after the take try to put it back.
 */
#include "Runtime/Processes/ProcessAccelerationService.h"

#include <cmath>

#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Processes/IProcessAccelerationTarget.h"

namespace Runtime::Processes {

using Config::Inventory::Item::ProcessAcceleratorItemConfig;

ProcessAccelerationService::ProcessAccelerationService(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                                       Environment::IGameClock* gameClock,
                                                       Infrastructure::Services::Save::ISaveRequestService* saveRequests)
    : signalBus_(Engine::RequireNotNull(signalBus, "signalBus")),
      gameClock_(Engine::RequireNotNull(gameClock, "gameClock")),
      saveRequests_(Engine::RequireNotNull(saveRequests, "saveRequests")) {}

// Spreads the cycle length over 24 game hours: with a cycle of 1200 seconds, 6 hours give 6 * 1200
// / 24 = 300 seconds.
float ProcessAccelerationService::ToProgressionSeconds(float reductionHours) const {
    return reductionHours * gameClock_.CycleDurationSeconds() / 24.0f;
}

bool ProcessAccelerationService::CanApply(IProcessAccelerationTarget* target, Player::Interactor* interactor,
                                          const Inventory::InventorySlot& selectedSlot) const {
    if (target == nullptr || !target->CanAccelerateProcess()) return false;
    if (interactor == nullptr || interactor->Inventory() == nullptr || selectedSlot.IsEmpty()) return false;
    const auto* item = selectedSlot.Stack().Item();
    // The static_cast on the next line and the one in TryApply both rely on this type check.
    if (!Config::Inventory::Item::IsExactly<ProcessAcceleratorItemConfig>(item)) return false;
    const float hours = static_cast<const ProcessAcceleratorItemConfig*>(item)->ReductionHours;
    // Written as a negated comparison so that NaN is refused along with zero and negative hours.
    if (!(hours > 0.0f)) return false;
    // What the target would refuse, checked before anything is taken.
    const float seconds = ToProgressionSeconds(hours);
    // Positive hours can still give zero, negative or infinite seconds through the cycle length,
    // so the converted value is checked as well.
    return std::isfinite(seconds) && seconds > 0.0f;
}

bool ProcessAccelerationService::TryApply(IProcessAccelerationTarget* target, Player::Interactor* interactor,
                                          const Inventory::InventorySlot& selectedSlot) {
    if (!CanApply(target, interactor, selectedSlot)) return false;
    const auto* accelerator = static_cast<const ProcessAcceleratorItemConfig*>(selectedSlot.Stack().Item());
    const float seconds = ToProgressionSeconds(accelerator->ReductionHours);

    Inventory::Inventory& inventory = *interactor->Inventory();
    const int slotIndex = inventory.SelectedSlotIndex();
    Inventory::ItemStack taken;
    // The take goes by the inventory's own selected index while the checks used selectedSlot, so
    // the taken item is compared with the checked one. If they differ, the stack goes back to that
    // slot or, failing that, anywhere in the inventory, and the target is not advanced.
    if (!inventory.TryTakeFromSlot(slotIndex, 1, taken) || taken.Item() != accelerator) {
        if (!taken.IsEmpty() && !inventory.TryAddStackToSlot(slotIndex, taken)) inventory.TryAddStack(taken);
        return false;
    }

    if (!target->TryAdvanceProcess(seconds)) {
        // The very item goes back where it came from, quality and all.
        if (!inventory.TryAddStackToSlot(slotIndex, taken) && !inventory.TryAddStack(taken)) {
            Engine::Log::Error("Failed to roll back unused accelerator '" + accelerator->RuntimeId() + "'.");
        }
        return false;
    }

    // Reached only once the target has advanced, so a refused use publishes no signal and requests
    // no checkpoint.
    signalBus_.Publish(GameSignals::ProcessAcceleratedSignal{target, accelerator, interactor});
    saveRequests_.RequestCheckpoint();
    return true;
}

} // namespace Runtime::Processes
