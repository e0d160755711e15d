#pragma once
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
class Scene;
class Template;
class Transform;
} // namespace Engine
namespace Runtime::Factory { class ISceneObjectFactory; }

namespace Runtime::Plants::Attack {

class PooledWatermelonImpact;
class WatermelonProjectile;

// Inactive shells and impact bursts per template (at most 32 each) under one root
// object, made through the scene object factory. Disposed with the scene: afterwards it
// spawns nothing and destroys whatever comes back.
class WatermelonProjectilePool : public Engine::DI::IDisposable {
public:
    static constexpr int MaximumCachedPerTemplate = 32;
    static constexpr const char* RootName = "Watermelon projectile pool";

    using Inject = Engine::DI::Inject<Factory::ISceneObjectFactory*>;
    // Argument-null naming "factory" without one.
    explicit WatermelonProjectilePool(Factory::ISceneObjectFactory* factory, Engine::Transform* parent = nullptr);
    ~WatermelonProjectilePool() override;

    WatermelonProjectile* Spawn(const Engine::Template* shotTemplate, const glm::vec3& position, const glm::quat& rotation);
    void Release(WatermelonProjectile* projectile);
    PooledWatermelonImpact* PlayImpact(const Engine::Template* shotTemplate, const glm::vec3& position);
    void Release(PooledWatermelonImpact* impact, const Engine::Template* shotTemplate);
    void Dispose() override;

    // Made on first use, under the parent (at the top level of the first copy's scene
    // without one); null before that.
    Engine::Transform* Root() const { return root_.Get(); }
    bool IsDisposed() const { return disposed_; }
    int CachedProjectiles(const Engine::Template* shotTemplate) const;
    int CachedImpacts(const Engine::Template* shotTemplate) const;

private:
    Engine::Transform* EnsureRoot(Engine::Scene* scene);
    // Spawns through the factory under the root, making the root in the copy's scene
    // when there is none yet.
    Engine::GameObject* SpawnUnderRoot(const Engine::Template* shotTemplate, const glm::vec3& position,
                                       const glm::quat& rotation);

    template <class T> class Queue {
    public:
        Queue() { items_.reserve(MaximumCachedPerTemplate); }
        int Count() const { return static_cast<int>(items_.size()) - head_; }
        void Push(T* item);
        T* PopLive();

    private:
        std::vector<Engine::WeakRef<T>> items_;
        int head_ = 0;
    };

    Factory::ISceneObjectFactory* factory_;
    Engine::WeakRef<Engine::Transform> parent_;
    bool hasParent_ = false;
    std::unordered_map<const Engine::Template*, Queue<WatermelonProjectile>> projectiles_;
    std::unordered_map<const Engine::Template*, Queue<PooledWatermelonImpact>> effects_;
    Engine::WeakRef<Engine::Transform> root_;
    bool disposed_ = false;
};

} // namespace Runtime::Plants::Attack
