#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"

#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"

namespace Infrastructure::Services::Inputs {

class PlayerControlLockService::PlayerControlLock final : public Engine::IDisposableToken {
public:
    PlayerControlLock(std::weak_ptr<LockMap> service, int id) : service(std::move(service)), id(id) {}

    void Dispose() override {
        if (isDisposed) return;
        isDisposed = true;
        if (const auto locks = service.lock()) locks->erase(id);
    }

private:
    std::weak_ptr<LockMap> service;
    int id;
    bool isDisposed = false;
};

class PlayerControlLockService::EmptyLock final : public Engine::IDisposableToken {
public:
    void Dispose() override {}
};

PlayerControlLockService::PlayerControlLockService(IInput& input, IWorldTapInput* worldTap)
    : emptyLock(std::make_shared<EmptyLock>()), input(input), worldTap(worldTap) {}

bool PlayerControlLockService::IsLocked(PlayerControlLockFlags flag) const {
    for (const auto& [id, flags] : *locks) {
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
        if (auto* resettable = dynamic_cast<IResettableInput*>(worldTap)) resettable->ResetInput();
    }
    ++nextId;
    locks->emplace(nextId, flags);
    return std::make_shared<PlayerControlLock>(locks, nextId);
}

} // namespace Infrastructure::Services::Inputs
