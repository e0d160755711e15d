#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Config/Inventory/Item/IPlantDefender.h"
#include "Engine/Core/Event.h"
#include "Engine/Render/MaterialPropertyBlock.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"

namespace Engine {
class Camera;
class GameObject;
class Renderer;
} // namespace Engine
namespace Runtime::Interactable::Target::PlantPlace { class PlantPlace; }

namespace Runtime::Plants::Core {

// The root of every defender: health, a world-space health bar turned to the player's
// camera, one death, and the lane and column of the plant place it stands on. Zombies
// eat it through IDamageable; projectiles never damage it.
class BasePlant : public Engine::Behaviour,
                  public Enemy::Core::IPlantTarget,
                  public Config::Inventory::Item::IPlantDefender {
public:
    static constexpr const char* HealthBarName = "PlantHealthBar";
    static constexpr float MinimumMaxHealth = 1.0f;
    static constexpr glm::vec2 MinimumHealthBarWorldSize{0.05f, 0.01f};
    static constexpr float MinimumHealthBarDepth = 0.001f;

    // Set by the template builder.
    float MaxHealth = 20.0f;
    float CurrentHealth = 20.0f;
    bool DestroyOnDeath = true;
    bool ShowHealthBar = true;
    bool ShowHealthBarWhenFull = false;
    glm::vec3 HealthBarLocalOffset{0.0f, 2.35f, 0.0f};
    glm::vec2 HealthBarWorldSize{0.8f, 0.08f};
    float HealthBarDepth = 0.025f;
    glm::vec4 HealthBarBackColor{0.0f, 0.0f, 0.0f, 0.85f};
    glm::vec4 HealthBarFullColor{0.2f, 0.95f, 0.25f, 1.0f};
    glm::vec4 HealthBarLowColor{1.0f, 0.18f, 0.08f, 1.0f};

    // Raised once, at death.
    Engine::Event<BasePlant&> Died;
    // After each hit that changed health, with the health actually lost.
    Engine::Event<BasePlant&, float> Damaged;

    BasePlant();
    ~BasePlant() override;

    void OnInject(Engine::DI::Container& container) override;
    // The camera the bar turns to; may be missing.
    void Construct(Engine::Camera* playerCamera);

    // Keeps the authored values within their minimums; full health with them.
    void OnValidate();

    void Awake() override;
    void LateUpdate() override;

    // IPlantTarget: the bound place's lane and column, -1 each without one.
    int LaneIndex() const override;
    int ColumnIndex() const override;
    Engine::Transform* TargetTransform() const override;
    Engine::GameObject* TargetSceneObject() const override;
    bool IsAlive() const override { return CurrentHealth > 0.0f; }
    void ApplyDamage(float damage) override;

    // 0 when MaxHealth is 0 or less, else the share of health left, within 0..1.
    float Health01() const;
    // Moves the plant under parent (keeping its local values) when it is not there yet,
    // then full health and a fresh bar.
    virtual void Put(Engine::Transform* parent);
    // The place the plant reports its lane and column from; null clears it.
    void BindPlantPlace(Interactable::Target::PlantPlace::PlantPlace* plantPlace);
    Interactable::Target::PlantPlace::PlantPlace* PlantPlace() const;
    // Clamped to 0..MaxHealth; raises nothing and never kills.
    void RestoreHealth(float health);
    // MaxHealth times max(0.01, multiplier), at least 1, and full health. Each call
    // multiplies the current maximum again.
    void ApplyHealthMultiplier(float multiplier);
    // Not dying and full health; the bar is not refreshed.
    void ResetHealth();

    // The bar's root, null until it is built.
    Engine::GameObject* HealthBarRoot() const { return barRoot_.Get(); }
    Engine::Renderer* HealthBarFill() const { return fillRenderer_.Get(); }

private:
    void Die();
    void EnsureHealthBar();
    void RefreshHealthBar();
    void Tint(Engine::Renderer* renderer, const glm::vec4& color);

    Engine::WeakRef<Interactable::Target::PlantPlace::PlantPlace> plantPlace_;
    Engine::WeakRef<Engine::GameObject> barRoot_;
    Engine::WeakRef<Engine::Transform> fill_;
    Engine::WeakRef<Engine::Renderer> backRenderer_;
    Engine::WeakRef<Engine::Renderer> fillRenderer_;
    Engine::MaterialPropertyBlock block_;
    Engine::WeakRef<Engine::Camera> playerCamera_;
    bool isDying_ = false;
};

} // namespace Runtime::Plants::Core
