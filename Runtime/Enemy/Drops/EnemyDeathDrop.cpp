/*
 * Turns an enemy's Died event into spawned drops. OnEnable subscribes, and OnDied works out one
 * position, rotation and surface height that its drops share, then hands each template to
 * SpawnDrop. Random picks and progressive rolls draw from the same source, the random pick first.
 * Progressive rolls also read and change miss counters in the player's save, or in a private
 * stand-alone copy when no save service is set.
 */
#include "Runtime/Enemy/Drops/EnemyDeathDrop.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/Enemy/Drops/EnemyDropPity.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Factory/ISceneObjectFactory.h"

namespace Runtime::Enemy::Drops {
namespace {

// Empty text counts as blank, since all_of is true for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The finite check comes first because clamp would let NaN through. 1.5 becomes 1, while NaN and
// infinity become 0.
float Clamped(float chance) { return std::isfinite(chance) ? std::clamp(chance, 0.0f, 1.0f) : 0.0f; }

} // namespace

EnemyDeathDrop::EnemyDeathDrop() = default;
EnemyDeathDrop::~EnemyDeathDrop() = default;

void EnemyDeathDrop::OnInject(Engine::DI::Container& container) {
    // Construct is the container's own call; the pity tracker is a second injection.
    container.Call(*this, &EnemyDeathDrop::ConstructPity);
}

void EnemyDeathDrop::Construct(Factory::ISceneObjectFactory* factory, Engine::IRandomValueSource* random) {
    factory_ = factory;
    random_ = random;
}

void EnemyDeathDrop::ConstructPity(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                   Infrastructure::Services::Save::ISaveRequestService* checkpoints) {
    saves_ = saves;
    checkpoints_ = checkpoints;
}

void EnemyDeathDrop::Awake() { enemy_ = Engine::WeakRef<Simple::SimpleEnemy>(GetComponent<Simple::SimpleEnemy>()); }

void EnemyDeathDrop::OnEnable() {
    // Looks the enemy up again in case Awake found none.
    if (!enemy_) enemy_ = Engine::WeakRef<Simple::SimpleEnemy>(GetComponent<Simple::SimpleEnemy>());
    // The IsActive check keeps a single subscription; a second one would run OnDied twice and
    // double the drops.
    if (Simple::SimpleEnemy* enemy = enemy_.Get(); enemy && !diedSubscription_.IsActive())
        diedSubscription_ = enemy->Died.Add([this](Simple::SimpleEnemy& dead) { OnDied(dead); });
}

void EnemyDeathDrop::OnDisable() {
    // The handler captures this, so it must not stay subscribed while the component is disabled.
    diedSubscription_.Reset();
}

float EnemyDeathDrop::Random() {
    // Without the game's source every roll reads 1, so only what is sure drops.
    return random_ ? random_->Value() : 1.0f;
}

// The preview data is created once and kept, so misses still add up over this component's lifetime
// when there is no save service.
Infrastructure::Services::PlayerSaves::PlayerSaveData& EnemyDeathDrop::PitySave() {
    if (saves_) return saves_->Data();
    if (!previewSave_) previewSave_ = std::make_unique<Infrastructure::Services::PlayerSaves::PlayerSaveData>();
    return *previewSave_;
}

// Walks the running total of chances until it reaches the target. Chances 0.2 and 0.3 sum to 0.5,
// so the roll is used as it is: 0.1 picks the first, 0.4 the second and 0.8 nothing. Chances 1 and
// 1 sum to 2, so a roll of 0.75 becomes 1.5 and picks the second. The result points into options
// and lives only as long as that vector's elements.
const EnemyDeathDropOption* EnemyDeathDrop::PickRandom(const std::vector<EnemyDeathDropOption>& options, float roll) {
    float sum = 0.0f;
    for (const auto& option : options)
        if (option.Template) sum += Clamped(option.Chance);
    if (!(sum > 0.0f)) return nullptr;
    const float target = std::max(sum, 1.0f) * std::clamp(std::isfinite(roll) ? roll : 0.0f, 0.0f, 1.0f);
    float total = 0.0f;
    for (const auto& option : options) {
        const float chance = option.Template ? Clamped(option.Chance) : 0.0f;
        // An option that cannot happen is never picked, even by a roll of exactly 0.
        if (!(chance > 0.0f)) continue;
        total += chance;
        if (target <= total) return &option;
    }
    return nullptr;
}

// The ray runs from 10 above the position to 10 below it, so ground slightly higher than the spawn
// point is found too. The caller's buffer is reused and keeps its grown size. Returns nothing when
// no hit qualifies.
std::optional<float> EnemyDeathDrop::SurfaceUnder(const glm::vec3& position, std::vector<Engine::RaycastHit>& hits) {
    if (hits.size() < static_cast<std::size_t>(MaxSurfaceHits)) hits.resize(MaxSurfaceHits);
    const Engine::Ray ray{position + glm::vec3(0.0f, SurfaceProbeHeight, 0.0f), {0.0f, -1.0f, 0.0f}};
    int count = 0;
    while (true) {
        count = Engine::Physics::RaycastNonAlloc(ray, hits, SurfaceProbeDistance, Engine::LayerMask::DefaultRaycastLayers,
                                                 Engine::QueryTriggerInteraction::Ignore);
        // A completely full buffer may have left hits out, so it is doubled, 32 to 64 and so on,
        // and the cast repeated until there is room to spare.
        if (count < static_cast<int>(hits.size())) break;
        hits.resize(hits.size() * 2);
    }
    std::optional<float> best;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (hit.Collider == nullptr || !(hit.Normal.y > 0.0f)) continue;
        if (hit.Collider->GetComponentInParent<Simple::SimpleEnemy>(true) != nullptr) continue;
        // Compares heights instead of taking the first hit, so the order of the buffer does not
        // matter.
        if (!best || hit.Point.y > *best) best = hit.Point.y;
    }
    return best;
}

Engine::GameObject* EnemyDeathDrop::SpawnDrop(const Engine::Template* dropTemplate, const glm::vec3& position,
                                              const glm::quat& rotation, std::optional<float> surface) {
    if (dropTemplate == nullptr || factory_ == nullptr) return nullptr;
    Engine::GameObject* copy = factory_->Spawn(dropTemplate, position, rotation, nullptr);
    // A corpse is left where it spawned, because CorpseAnimator snaps itself to the ground in
    // Start.
    if (copy == nullptr || !surface || copy->GetComponentInChildren<CorpseAnimator>(true) != nullptr) return copy;
    // The lowest point comes from enabled solid colliders, then from enabled renderers if there
    // are none, and last from the object's own origin.
    std::optional<float> bottom;
    for (Engine::Collider* collider : copy->GetComponentsInChildren<Engine::Collider>(true)) {
        if (!collider->Enabled() || collider->IsTrigger()) continue;
        const float y = collider->GetBounds().Min().y;
        bottom = bottom ? std::min(*bottom, y) : y;
    }
    if (!bottom) {
        for (Engine::Renderer* renderer : copy->GetComponentsInChildren<Engine::Renderer>(true)) {
            if (!renderer->Enabled()) continue;
            const float y = renderer->WorldBounds().Min().y;
            bottom = bottom ? std::min(*bottom, y) : y;
        }
    }
    const float base = bottom.value_or(copy->GetTransform().Position().y);
    // With the surface at 1.0 and the lowest point at 0.8, the lift is 1.0 + 0.05 - 0.8 = 0.25. A
    // negative lift is ignored, so a drop above the surface is not pulled down.
    const float lift = *surface + SurfaceClearance - base;
    if (lift > 0.0f) copy->GetTransform().SetPosition(copy->GetTransform().Position() + glm::vec3(0.0f, lift, 0.0f));
    return copy;
}

void EnemyDeathDrop::OnDied(Simple::SimpleEnemy& enemy) {
    const glm::quat rotation = UseEnemyRotation ? enemy.GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 position = enemy.GetTransform().Position() + SpawnOffset;
    // Probed once, before anything spawns, so one drop cannot become the surface for the next and
    // stack them up.
    const std::optional<float> surface = SurfaceUnder(position, surfaceHits_);
    SpawnDrop(DropTemplate, position, rotation, surface);
    for (const Engine::Template* guaranteed : GuaranteedDropTemplates) SpawnDrop(guaranteed, position, rotation, surface);
    if (!RandomDropOptions.empty())
        if (const EnemyDeathDropOption* pick = PickRandom(RandomDropOptions, Random()))
            SpawnDrop(pick->Template, position, rotation, surface);

    const bool anyProgressive = std::any_of(ProgressiveDropOptions.begin(), ProgressiveDropOptions.end(),
                                            [](const auto& o) { return o.Template && !IsBlank(o.RewardItemId); });
    if (!anyProgressive) return;
    if (IsBlank(enemy.EnemyTypeId)) {
        // A type without an id has no pity counters to keep; its progressive drops are skipped.
        if (!blankTypeLogged_) {
            // Logged once per component, however often it dies.
            blankTypeLogged_ = true;
            Engine::Log::Error(enemy.Describe() + ": a zombie type without EnemyTypeId has no progressive drops.");
        }
        return;
    }
    for (const ProgressiveEnemyDropOption& option : ProgressiveDropOptions) {
        if (option.Template == nullptr || IsBlank(option.RewardItemId)) continue;
        if (EnemyDropPity::Roll(&PitySave(), enemy.EnemyTypeId, option.RewardItemId, option.BaseChance, option.ChancePerMiss,
                                [this] { return Random(); }))
            SpawnDrop(option.Template, position, rotation, surface);
        // Requested after a miss as well as a win, because both change the stored counter.
        if (checkpoints_) checkpoints_->RequestCheckpoint();
    }
}

} // namespace Runtime::Enemy::Drops
