/*
 * Lends out shells and impact bursts and keeps the idle ones in a queue per template. Spawn and
 * PlayImpact take the oldest live entry and fall back to a fresh copy from the factory; the
 * Release overloads switch the object off and queue it again, or destroy it when the queue is
 * full. The queues hold weak references, so an object destroyed elsewhere is skipped when its turn
 * comes. Dispose takes down the root and ends all lending.
 */
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"

#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Plants/Attack/PooledWatermelonImpact.h"
#include "Runtime/Plants/Attack/WatermelonProjectile.h"

namespace Runtime::Plants::Attack {

template <class T> void WatermelonProjectilePool::Queue<T>::Push(T* item) {
    // Reclaim the consumed front before growing, so steady reuse stays in place.
    if (head_ > 0 && items_.size() == items_.capacity()) {
        // With a capacity of 32 and head_ at 20, the 12 waiting entries move to the front and the
        // new one fits without an allocation.
        items_.erase(items_.begin(), items_.begin() + head_);
        head_ = 0;
    }
    items_.emplace_back(item);
}

// First in, first out. Entries whose object is gone are dropped on the way, and until then they
// still count in Count(). Null means that no live entry was left.
template <class T> T* WatermelonProjectilePool::Queue<T>::PopLive() {
    while (Count() > 0) {
        T* item = items_[static_cast<std::size_t>(head_)].GetLive();
        items_[static_cast<std::size_t>(head_)].Reset();
        ++head_;
        // An emptied queue starts again at slot 0, so the consumed front does not pile up.
        if (Count() == 0) {
            items_.clear();
            head_ = 0;
        }
        if (item != nullptr) return item;
    }
    return nullptr;
}

WatermelonProjectilePool::WatermelonProjectilePool(Factory::ISceneObjectFactory* factory, Engine::Transform* parent)
    : factory_(&Engine::RequireNotNull(factory, "factory")), parent_(parent), hasParent_(parent != nullptr) {}

WatermelonProjectilePool::~WatermelonProjectilePool() = default;

Engine::Transform* WatermelonProjectilePool::EnsureRoot(Engine::Scene* scene) {
    if (Engine::Transform* root = root_.Get()) return root;
    Engine::GameObject* made = nullptr;
    // hasParent_ remembers that a parent was given. Once that parent is destroyed no new root is
    // made, rather than one at the top level of the scene.
    if (Engine::Transform* parent = parent_.Get()) {
        made = &parent->GetGameObject().CreateChild(RootName);
    } else if (!hasParent_ && scene != nullptr) {
        made = &scene->CreateGameObject(RootName);
    }
    if (made == nullptr) return nullptr;
    root_ = &made->GetTransform();
    return &made->GetTransform();
}

Engine::GameObject* WatermelonProjectilePool::SpawnUnderRoot(const Engine::Template* shotTemplate, const glm::vec3& position,
                                                             const glm::quat& rotation) {
    Engine::Transform* root = EnsureRoot(nullptr);
    Engine::GameObject* copy = factory_->Spawn(shotTemplate, position, rotation, root);
    // Without a parent the scene is known only from the first copy, so that copy is spawned
    // without a root and moved under the new one afterwards.
    if (copy != nullptr && root == nullptr) {
        if (Engine::Transform* made = EnsureRoot(copy->GetScene())) copy->GetTransform().SetParent(made, true);
    }
    return copy;
}

int WatermelonProjectilePool::CachedProjectiles(const Engine::Template* shotTemplate) const {
    const auto found = projectiles_.find(shotTemplate);
    return found == projectiles_.end() ? 0 : found->second.Count();
}

int WatermelonProjectilePool::CachedImpacts(const Engine::Template* shotTemplate) const {
    const auto found = effects_.find(shotTemplate);
    return found == effects_.end() ? 0 : found->second.Count();
}

WatermelonProjectile* WatermelonProjectilePool::Spawn(const Engine::Template* shotTemplate, const glm::vec3& position,
                                                      const glm::quat& rotation) {
    if (disposed_ || shotTemplate == nullptr) return nullptr;
    WatermelonProjectile* shell = projectiles_[shotTemplate].PopLive();
    if (shell == nullptr) {
        Engine::GameObject* copy = SpawnUnderRoot(shotTemplate, position, rotation);
        shell = copy ? copy->GetComponentInChildren<WatermelonProjectile>(true) : nullptr;
        if (shell == nullptr) return nullptr;
    }
    shell->GetTransform().SetPositionAndRotation(position, rotation);
    shell->PrepareForSpawn(this, shotTemplate);
    // Switched on last, so a reused shell wakes with its new pose and a cleared flight. It does
    // not fly until Launch is called.
    shell->GetGameObject().SetActive(true);
    return shell;
}

void WatermelonProjectilePool::Release(WatermelonProjectile* projectile) {
    const Engine::Template* shotTemplate = nullptr;
    // The shell decides whether it may come back and names its template; a null, a repeated
    // release or a shell from another pool ends here.
    if (projectile == nullptr || !projectile->TryReturnToPool(this, shotTemplate)) return;
    projectile->GetGameObject().SetActive(false);
    // With 32 entries already waiting, the next shell is destroyed instead of queued.
    if (disposed_ || shotTemplate == nullptr || projectiles_[shotTemplate].Count() >= MaximumCachedPerTemplate) {
        Engine::Destroy(projectile->GetGameObject());
        return;
    }
    projectiles_[shotTemplate].Push(projectile);
}

PooledWatermelonImpact* WatermelonProjectilePool::PlayImpact(const Engine::Template* shotTemplate,
                                                             const glm::vec3& position) {
    if (disposed_ || shotTemplate == nullptr) return nullptr;
    PooledWatermelonImpact* impact = effects_[shotTemplate].PopLive();
    if (impact == nullptr) {
        Engine::GameObject* copy = SpawnUnderRoot(shotTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (copy == nullptr) return nullptr;
        // Added to a fresh copy only; a burst from the queue already carries it.
        impact = &copy->AddComponent<PooledWatermelonImpact>();
    }
    impact->Play(this, shotTemplate, position);
    return impact;
}

// The caller names the template here, and it must be the one given to PlayImpact, because it picks
// the queue the burst is found in next time.
void WatermelonProjectilePool::Release(PooledWatermelonImpact* impact, const Engine::Template* shotTemplate) {
    if (impact == nullptr) return;
    impact->GetGameObject().SetActive(false);
    if (disposed_ || shotTemplate == nullptr || effects_[shotTemplate].Count() >= MaximumCachedPerTemplate) {
        Engine::Destroy(impact->GetGameObject());
        return;
    }
    effects_[shotTemplate].Push(impact);
}

void WatermelonProjectilePool::Dispose() {
    if (disposed_) return;
    // Set before the root goes down, so anything released while that happens is destroyed rather
    // than queued.
    disposed_ = true;
    if (Engine::Transform* root = root_.Get()) {
        root->GetGameObject().SetActive(false);
        Engine::Destroy(root->GetGameObject());
    }
    root_.Reset();
    // This drops weak references only; the idle objects themselves go with the root they hang
    // under.
    projectiles_.clear();
    effects_.clear();
}

} // namespace Runtime::Plants::Attack
