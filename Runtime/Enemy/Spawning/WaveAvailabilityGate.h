/*
 * Keeps the set of owners now blocking waves and raises an event when it becomes empty or
 * non-empty.
 */
#pragma once
#include <memory>
#include <set>

#include "Engine/DI/Inject.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"

namespace Runtime::Enemy::Spawning {

class WaveAvailabilityGate final : public IWaveAvailabilityGate {
public:
    using Inject = Engine::DI::Inject<>;

    bool IsBlocked() const override { return !owners_.empty(); }
    Engine::Event<bool>& Changed() override { return changed_; }
    Engine::Lease Block(const void* owner) override;

private:
    void Release(const void* owner);

    std::set<const void*> owners_;
    // Leases watch this token weakly, so one disposed after the gate does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Engine::Event<bool> changed_;
};

} // namespace Runtime::Enemy::Spawning
