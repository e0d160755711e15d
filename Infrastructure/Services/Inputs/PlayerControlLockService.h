#pragma once
#include <map>
#include <memory>

#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"

namespace Infrastructure::Services::Inputs {

// Holds the live control locks. Taking a lock also throws away touch input that was
// pending, so a press made in the world does not fire behind a window.
class PlayerControlLockService final : public IPlayerControlLockService {
public:
    using Inject = Engine::DI::Inject<IInput&, IWorldTapInput*>;
    // worldTap is absent in the desktop input mode.
    PlayerControlLockService(IInput& input, IWorldTapInput* worldTap);

    bool IsMovementLocked() const override;
    bool IsLookLocked() const override;
    bool IsInteractionLocked() const override;
    bool IsInventoryLocked() const override;
    Engine::Lease Lock(PlayerControlLockFlags flags) override;

    // Live locks (diagnostics).
    int LockCount() const { return static_cast<int>(locks->size()); }

private:
    using LockMap = std::map<int, PlayerControlLockFlags>;

    bool IsLocked(PlayerControlLockFlags flag) const;

    // Shared with the leases, so one released after the service is gone is harmless.
    std::shared_ptr<LockMap> locks = std::make_shared<LockMap>();
    // Handed out for an empty set of flags; releasing it does nothing.
    Engine::Lease emptyLock;
    int nextId = 0;
    IInput& input;
    IWorldTapInput* worldTap;
};

} // namespace Infrastructure::Services::Inputs
