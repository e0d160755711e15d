/*
 * Keeps a map of live locks keyed by id and answers each query by scanning it for the asked flag.
 * Lock clears the matching pending touch input, adds an entry, and returns a lease whose release
 * removes that entry, so overlapping locks hold independently of each other.
 */
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"

#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"

namespace Infrastructure::Services::Inputs {

PlayerControlLockService::PlayerControlLockService(IInput& playerInput, IWorldTapInput* worldTapInput)
    : emptyLock(Engine::MakeLease([] {})), input(playerInput), worldTap(worldTapInput) {}

bool PlayerControlLockService::IsLocked(PlayerControlLockFlags flag) const {
    for (const auto& [id, flags] : *locks) {
        // One match is enough: with Movement (1) and Gameplay (15) both held, releasing the first
        // still leaves 15 & 1 = 1, so movement stays locked.
        if (HasAny(flags, flag)) return true;
    }
    return false;
}

bool PlayerControlLockService::IsMovementLocked() const { return IsLocked(PlayerControlLockFlags::Movement); }
bool PlayerControlLockService::IsLookLocked() const { return IsLocked(PlayerControlLockFlags::Look); }
bool PlayerControlLockService::IsInteractionLocked() const { return IsLocked(PlayerControlLockFlags::Interaction); }
bool PlayerControlLockService::IsInventoryLocked() const { return IsLocked(PlayerControlLockFlags::Inventory); }

Engine::Lease PlayerControlLockService::Lock(PlayerControlLockFlags flags) {
    if (flags == PlayerControlLockFlags::None) return emptyLock;
    if (auto* touch = dynamic_cast<MobileInput*>(&input)) {
        if (HasAny(flags, PlayerControlLockFlags::Movement)) touch->ClearMovement();
        if (HasAny(flags, PlayerControlLockFlags::Look)) touch->ClearLook();
        if (HasAny(flags, PlayerControlLockFlags::Interaction)) touch->ClearGameplayActions();
    }
    if (HasAny(flags, PlayerControlLockFlags::Interaction)) {
        // A dynamic_cast of a null pointer gives null, so an absent worldTap is skipped here.
        if (auto* resettable = dynamic_cast<IResettableInput*>(worldTap)) resettable->ResetInput();
    }
    ++nextId;
    locks->emplace(nextId, flags);
    // The id is captured by value, so a release erases just its own entry; erasing an id that is
    // already gone does nothing.
    return Engine::MakeLease([service = std::weak_ptr<LockMap>(locks), id = nextId] {
        if (const auto live = service.lock()) live->erase(id);
    });
}

} // namespace Infrastructure::Services::Inputs
