/*
 * Keeps a plant's health and shows it on a bar of two cubes built in code. Awake and Put fill the
 * health and make sure the bar exists; ApplyDamage lowers it, raises Damaged and, at zero, calls
 * Die, which raises Died and then destroys or disables the plant. LateUpdate turns the bar toward
 * the player's camera.
 */
#include "Runtime/Plants/Core/BasePlant.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/DI/Container.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"

namespace Runtime::Plants::Core {
namespace {

constexpr const char* BaseColorProperty = "_BaseColor";
constexpr const char* ColorProperty = "_Color";

} // namespace

BasePlant::BasePlant() = default;
BasePlant::~BasePlant() = default;

void BasePlant::OnInject(Engine::DI::Container& container) {
    // The player's camera is bound by id, next to the UI camera.
    Construct(container.TryResolve<Engine::Camera>(Infrastructure::Services::SceneLoaders::PlayerCameraId));
}

void BasePlant::Construct(Engine::Camera* playerCamera) { playerCamera_ = playerCamera; }

void BasePlant::OnValidate() {
    // Written as a negated test so that a NaN also falls back to the minimum.
    if (!(MaxHealth >= MinimumMaxHealth)) MaxHealth = MinimumMaxHealth;
    // The minimum stands first because std::max returns its first argument when the other is NaN.
    HealthBarWorldSize.x = std::max(MinimumHealthBarWorldSize.x, HealthBarWorldSize.x);
    HealthBarWorldSize.y = std::max(MinimumHealthBarWorldSize.y, HealthBarWorldSize.y);
    HealthBarDepth = std::max(MinimumHealthBarDepth, HealthBarDepth);
    CurrentHealth = MaxHealth;
}

void BasePlant::Awake() {
    isDying_ = false;
    CurrentHealth = MaxHealth;
    EnsureHealthBar();
    RefreshHealthBar();
}

// -1 means that no place is bound or that the place is gone.
int BasePlant::LaneIndex() const {
    const auto* place = plantPlace_.Get();
    return place ? place->LaneIndex() : -1;
}

int BasePlant::ColumnIndex() const {
    const auto* place = plantPlace_.Get();
    return place ? place->ColumnIndex() : -1;
}

Engine::Transform* BasePlant::TargetTransform() const { return &GetTransform(); }

Engine::GameObject* BasePlant::TargetSceneObject() const { return &GetGameObject(); }

float BasePlant::Health01() const {
    if (MaxHealth <= 0.0f) return 0.0f;
    return std::clamp(CurrentHealth / MaxHealth, 0.0f, 1.0f);
}

void BasePlant::ApplyDamage(float damage) {
    // NaN fails both tests too.
    if (!(damage > 0.0f) || !(CurrentHealth > 0.0f)) return;
    const float old = CurrentHealth;
    CurrentHealth = std::max(0.0f, old - damage);
    RefreshHealthBar();
    // Listeners get the health really lost: 25 damage on 10 health reports 10.
    Damaged.Raise(*this, old - CurrentHealth);
    // Read again after the event, since a listener may have restored some health.
    if (!(CurrentHealth > 0.0f)) Die();
}

void BasePlant::Put(Engine::Transform* parent) {
    Engine::Transform& own = GetTransform();
    if (parent != nullptr && own.Parent() != parent) own.SetParent(parent, false);
    ResetHealth();
    EnsureHealthBar();
    RefreshHealthBar();
}

void BasePlant::BindPlantPlace(Interactable::Target::PlantPlace::PlantPlace* plantPlace) { plantPlace_ = plantPlace; }

Interactable::Target::PlantPlace::PlantPlace* BasePlant::PlantPlace() const { return plantPlace_.Get(); }

// Raises neither Damaged nor Died, even when the health ends at 0.
void BasePlant::RestoreHealth(float health) {
    // A NaN from outside reads as no health left rather than reaching the bar.
    CurrentHealth = std::isnan(health) ? 0.0f : std::clamp(health, 0.0f, MaxHealth);
    RefreshHealthBar();
}

void BasePlant::ApplyHealthMultiplier(float multiplier) {
    const float factor = std::isnan(multiplier) ? 0.01f : std::max(0.01f, multiplier);
    // Works on the current maximum, so calls add up: 100 with 1.5 twice gives 225. The plant is
    // also healed to the new maximum.
    MaxHealth = std::max(MinimumMaxHealth, MaxHealth * factor);
    // An overflow to infinity falls back to the minimum; otherwise Health01 would divide infinity
    // by infinity.
    if (!std::isfinite(MaxHealth)) MaxHealth = MinimumMaxHealth;
    CurrentHealth = MaxHealth;
    RefreshHealthBar();
}

void BasePlant::ResetHealth() {
    isDying_ = false;
    CurrentHealth = MaxHealth;
}

void BasePlant::Die() {
    // Keeps Died to one raise per life. If a Damaged listener deals the final blow itself, both
    // the inner and the outer ApplyDamage arrive here.
    if (isDying_) return;
    isDying_ = true;
    Audio::GameAudio::Play("plant_die", GetTransform().Position(), 1.0f);
    Died.Raise(*this);
    // A handler (the plant place) may have destroyed the plant meanwhile.
    if (IsDestroyed() || GetGameObject().IsDestroyed()) return;
    if (!DestroyOnDeath) {
        SetEnabled(false);
        return;
    }
    // A plant that a Died handler has switched off is left in place rather than destroyed.
    if (GetGameObject().ActiveSelf()) Engine::Destroy(GetGameObject());
}

void BasePlant::EnsureHealthBar() {
    // Awake and Put both call this, and a bar that still exists is kept.
    if (!ShowHealthBar || barRoot_) return;
    Engine::GameObject& plant = GetGameObject();
    const int layer = plant.Layer();
    Engine::GameObject& root = plant.CreateChild(HealthBarName);
    root.SetLayer(layer);
    root.GetTransform().SetLocalPosition(HealthBarLocalOffset);
    root.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 scale{HealthBarWorldSize.x, HealthBarWorldSize.y, HealthBarDepth};
    const auto part = [&](const char* name, float depthShare) -> Engine::Renderer* {
        // Our primitives carry no collider, so the bar never blocks a ray or a zombie.
        Engine::GameObject& cube = Engine::CreatePrimitive(root, Engine::PrimitiveType::Cube, name);
        cube.SetLayer(layer);
        // The back sits one depth behind the root and the fill 0.55, so their faces lie 0.45 of a
        // depth apart and do not coincide.
        cube.GetTransform().SetLocalPosition({0.0f, 0.0f, -HealthBarDepth * depthShare});
        cube.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        cube.GetTransform().SetLocalScale(scale);
        return cube.GetComponent<Engine::Renderer>();
    };
    barRoot_ = &root;
    backRenderer_ = part("Back", 1.0f);
    Engine::Renderer* fill = part("Fill", 0.55f);
    fillRenderer_ = fill;
    fill_ = &fill->GetTransform();
    Tint(backRenderer_.Get(), HealthBarBackColor);
    Tint(fill, HealthBarFullColor);
}

void BasePlant::RefreshHealthBar() {
    Engine::GameObject* root = barRoot_.Get();
    Engine::Transform* fill = fill_.Get();
    if (root == nullptr || fill == nullptr) return;
    const float f = Health01();
    const float width = HealthBarWorldSize.x;
    const float height = HealthBarWorldSize.y;
    const float depth = HealthBarDepth;
    // Shrinks toward its left end.
    fill->SetLocalScale({f * width, height, depth});
    // Scaling works about the centre, so the fill moves left by half of what it lost. At f = 0.25
    // and width 1 it is 0.25 wide and centred at -0.375, which keeps its left end at -0.5.
    fill->SetLocalPosition({-(1.0f - f) * width * 0.5f, 0.0f, -depth * 0.55f});
    Tint(fillRenderer_.Get(), HealthBarLowColor + (HealthBarFullColor - HealthBarLowColor) * f);
    Tint(backRenderer_.Get(), HealthBarBackColor);
    // Hidden at zero health, and also from 99.9% up unless ShowHealthBarWhenFull is set.
    root->SetActive(ShowHealthBar && CurrentHealth > 0.0f && (f < 0.999f || ShowHealthBarWhenFull));
}

void BasePlant::Tint(Engine::Renderer* renderer, const glm::vec4& color) {
    if (renderer == nullptr) return;
    // The two cubes share one block, so it is cleared before each use.
    block_.Clear();
    // Both property names are set, so a shader that reads either one gets the tint.
    block_.SetColor(BaseColorProperty, color);
    block_.SetColor(ColorProperty, color);
    renderer->SetPropertyBlock(block_);
}

void BasePlant::LateUpdate() {
    Engine::GameObject* root = barRoot_.Get();
    Engine::Camera* camera = playerCamera_.Get();
    if (root == nullptr || !root->ActiveInHierarchy() || camera == nullptr) return;
    Engine::Transform& bar = root->GetTransform();
    const glm::vec3 toCamera = camera->GetTransform().Position() - bar.Position();
    // Within 0.01 units of the camera there is no usable direction, and the bar keeps its last
    // rotation.
    if (glm::dot(toCamera, toCamera) <= 0.0001f) return;
    bar.SetRotation(Engine::Math::LookRotation(toCamera, {0.0f, 1.0f, 0.0f}));
}

} // namespace Runtime::Plants::Core
