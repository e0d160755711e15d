/*
 * Reuses peas by keeping inactive ones in a ring buffer per template. Spawn takes the oldest live
 * pea, or asks the factory when there is none, and links it to this pool; launching is left to the
 * caller. A pea that ends its flight comes back through Release, which deactivates and queues it
 * or destroys it at the cap.
 */
#include "Runtime/Plants/Attack/PeaProjectilePool.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"

namespace Runtime::Plants::Attack {

PeaProjectilePool::Queue::Queue() { items_.resize(MaximumCachedPerTemplate); }

void PeaProjectilePool::Queue::Push(PeaProjectile* projectile) {
    if (count_ == static_cast<int>(items_.size())) {
        // Only when the cap was raised; unwrap into a larger ring.
        std::vector<Engine::WeakRef<PeaProjectile>> larger(items_.size() * 2);
        // Copied from the oldest onward, so the oldest lands at index 0 and head_ can restart
        // there.
        for (int i = 0; i < count_; ++i) larger[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(head_ + i) % items_.size()];
        items_ = std::move(larger);
        head_ = 0;
    }
    // Wraps past the end: head_ 62 and count_ 3 in 64 slots give 65 % 64 = 1.
    items_[static_cast<std::size_t>((head_ + count_) % static_cast<int>(items_.size()))] = projectile;
    ++count_;
}

// Needs a non-empty queue, or count_ would go negative; Spawn checks Count first.
Engine::WeakRef<PeaProjectile> PeaProjectilePool::Queue::Pop() {
    Engine::WeakRef<PeaProjectile> front = items_[static_cast<std::size_t>(head_)];
    items_[static_cast<std::size_t>(head_)].Reset();
    head_ = (head_ + 1) % static_cast<int>(items_.size());
    --count_;
    return front;
}

PeaProjectilePool::PeaProjectilePool(Factory::ISceneObjectFactory& factory) : factory_(factory) {}

int PeaProjectilePool::CachedCount(const Engine::Template* shotTemplate) const {
    const auto found = cached_.find(shotTemplate);
    return found == cached_.end() ? 0 : found->second.Count();
}

PeaProjectile* PeaProjectilePool::Spawn(const Engine::Template* shotTemplate, const glm::vec3& position,
                                        const glm::quat& rotation) {
    if (shotTemplate == nullptr) return nullptr;
    // Creates the queue on a template's first use.
    Queue& queue = cached_[shotTemplate];
    // Peas destroyed while waiting come out as null and are dropped, until a live one turns up or
    // the queue is empty.
    PeaProjectile* pea = nullptr;
    while (pea == nullptr && queue.Count() > 0) pea = queue.Pop().GetLive();
    if (pea != nullptr) {
        // Posed before activation, so code that runs on enabling sees the new position.
        pea->GetTransform().SetPositionAndRotation(position, rotation);
        pea->GetGameObject().SetActive(true);
    } else {
        pea = factory_.Spawn<PeaProjectile>(shotTemplate, position, rotation, nullptr);
        if (pea == nullptr) return nullptr;
    }
    pea->AssignPool(this, shotTemplate);
    return pea;
}

void PeaProjectilePool::Release(const Engine::Template* shotTemplate, PeaProjectile* projectile) {
    if (shotTemplate == nullptr || projectile == nullptr) return;
    Queue& queue = cached_[shotTemplate];
    // The count includes waiting peas that have since been destroyed, as only popping removes
    // them.
    if (queue.Count() >= MaximumCachedPerTemplate) {
        Engine::Destroy(projectile->GetGameObject());
        return;
    }
    projectile->GetGameObject().SetActive(false);
    queue.Push(projectile);
}

} // namespace Runtime::Plants::Attack
