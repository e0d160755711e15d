#pragma once
#include <unordered_map>
#include <vector>

#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Plants/Attack/IPeaProjectilePool.h"

namespace Runtime::Factory { class ISceneObjectFactory; }

namespace Runtime::Plants::Attack {

// Inactive peas per template, at most 64 each; new ones come through the scene object
// factory so they get their services. Pooled peas destroyed meanwhile (with their scene)
// read as missing and are skipped.
class PeaProjectilePool final : public IPeaProjectilePool {
public:
    static constexpr int MaximumCachedPerTemplate = 64;

    using Inject = Engine::DI::Inject<Factory::ISceneObjectFactory&>;
    explicit PeaProjectilePool(Factory::ISceneObjectFactory& factory);

    PeaProjectile* Spawn(const Engine::Template* shotTemplate, const glm::vec3& position, const glm::quat& rotation) override;
    void Release(const Engine::Template* shotTemplate, PeaProjectile* projectile) override;

    // Peas waiting in the template's queue.
    int CachedCount(const Engine::Template* shotTemplate) const;

private:
    // First in, first out, in storage reserved once, so reuse allocates nothing.
    class Queue {
    public:
        Queue();
        int Count() const { return count_; }
        void Push(PeaProjectile* projectile);
        Engine::WeakRef<PeaProjectile> Pop();

    private:
        std::vector<Engine::WeakRef<PeaProjectile>> items_;
        int head_ = 0;
        int count_ = 0;
    };

    Factory::ISceneObjectFactory& factory_;
    std::unordered_map<const Engine::Template*, Queue> cached_;
};

} // namespace Runtime::Plants::Attack
