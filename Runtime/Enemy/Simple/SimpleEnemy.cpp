/*
 * Drives one zombie along a path toward the door, biting plants on the way. Update runs the slow
 * timer first, then either a wind push or the normal turn of sounds, cooldown, targeting, and
 * walking or biting. Path index, current column and plant target belong together: whenever the
 * index moves, the column is refreshed, because the column decides which plants count as ahead.
 * Damage goes through shield, health, accessory and listeners in that order before death. A
 * spawner resets the zombie before giving it a lane and path, since the reset clears both.
 */
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Enemy/Core/IPlantFieldService.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Simple/BreakableEnemyAccessory.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/EnemyFrostVisual.h"
#include "Runtime/Enemy/Simple/ZombieAnimator.h"

namespace Runtime::Enemy::Simple {
namespace {

float FiniteNonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

// Distance on the ground plane; height is ignored so slopes and tall plants don't affect reach.
float Horizontal(const glm::vec3& a, const glm::vec3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

void Play(const char* id, const glm::vec3& at) { Audio::GameAudio::Play(id, at, 1.0f); }

// Shorter route segments are skipped, which also avoids dividing by a zero length.
constexpr float SegmentEpsilon = 1e-4f;
constexpr float WindEpsilon = 0.001f;

} // namespace

SimpleEnemy::SimpleEnemy() = default;
SimpleEnemy::~SimpleEnemy() = default;

// Each service may be null: without plants there is no target, without a door no contact, and
// without a random source ranges give their midpoint.
void SimpleEnemy::Construct(Core::IPlantFieldService* plantFieldService, Core::IDoor* door,
                            Engine::IRandomValueSource* random) {
    plantFieldService_ = plantFieldService;
    door_ = door;
    random_ = random;
}

void SimpleEnemy::ValidateTunables() {
    // NaN and infinite health become 1 rather than 0, so a zombie can't start out dead.
    MaxHealth = std::isfinite(MaxHealth) ? std::max(1.0f, MaxHealth) : 1.0f;
    PlantAttackDamage = std::max(0.0f, FiniteNonNegative(PlantAttackDamage));
    // Intervals and distances get a positive floor, while speeds and tempos may be 0, which simply
    // stops the action.
    PlantAttackInterval = std::max(0.01f, FiniteNonNegative(PlantAttackInterval));
    PlantEatDistance = std::max(0.01f, FiniteNonNegative(PlantEatDistance));
    PlantTargetRefreshInterval = std::max(0.02f, FiniteNonNegative(PlantTargetRefreshInterval));
    DoorContactDistance = std::max(0.1f, FiniteNonNegative(DoorContactDistance));
    MoveSpeed = FiniteNonNegative(MoveSpeed);
    StopDistance = FiniteNonNegative(StopDistance);
    MovementTempo = FiniteNonNegative(MovementTempo);
    AttackTempo = FiniteNonNegative(AttackTempo);
    GroundProbeHeight = std::max(0.1f, FiniteNonNegative(GroundProbeHeight));
    GroundProbeDistance = std::max(0.1f, FiniteNonNegative(GroundProbeDistance));
    ElevationFollowSpeed = std::max(0.1f, FiniteNonNegative(ElevationFollowSpeed));
    // After Awake the current health belongs to play and must not be refilled by a change of
    // tunables.
    if (!HasAwoken()) currentHealth_ = MaxHealth;
}

float SimpleEnemy::EffectiveAttackTempo() const { return FiniteNonNegative(AttackTempo); }

float SimpleEnemy::EffectiveMovementTempo() const { return movementSpeedMultiplier_ * FiniteNonNegative(MovementTempo); }

float SimpleEnemy::EffectivePlantAttackInterval() const {
    const float tempo = EffectiveAttackTempo();
    // A tempo of 0 means the next bite never comes. With an interval of 1 and a tempo of 2, it
    // comes every 0.5 seconds.
    return tempo > 0.0f ? PlantAttackInterval / tempo : INFINITY;
}

bool SimpleEnemy::IsAttackingDoor() const {
    return IsAlive() && !IsBeingWindPushed() && pathIndex_ >= static_cast<int>(path_.size()) && door_ != nullptr &&
           !door_->IsOpen() && !door_->IsBroken();
}

// Hides a target that has died or gone since it was chosen, so callers needn't check again.
Core::IPlantTarget* SimpleEnemy::PlantTarget() const { return TargetExists(plantTarget_) ? plantTarget_ : nullptr; }

float SimpleEnemy::WindPushRemainingDistance() const {
    if (!IsBeingWindPushed()) return 0.0f;
    // Wind moves the zombie to a lower route progress, so the remaining distance is current minus
    // target.
    return std::max(0.0f, RouteProgress(GetTransform().Position()) - windTargetProgress_);
}

float SimpleEnemy::WindPushRemainingDuration() const {
    if (!IsBeingWindPushed()) return 0.0f;
    return std::max(0.0f, windDuration_ - windElapsed_);
}

double SimpleEnemy::Now() const { return Engine::Time::TimeSinceLevelLoad(); }

float SimpleEnemy::RandomRange(float min, float max) {
    // Without a source, a range of 3 to 10 gives 6.5.
    return random_ ? random_->Range(min, max) : (min + max) * 0.5f;
}

// ---- Life cycle ----

void SimpleEnemy::Awake() {
    currentHealth_ = MaxHealth;
    // Starting from the spawn position keeps the first frame from counting a false step.
    audioPreviousPosition_ = GetTransform().Position();
    nextMoanTime_ = Now() + RandomRange(3.0f, 10.0f);
}

// The frost tint gathers its surfaces here, once the whole body (accessories included) is
// built, so that a first frost hit in battle allocates nothing. A zombie slowed before its
// first frame gathers them at that hit instead.
void SimpleEnemy::Start() {
    if (!frostVisual_) frostVisual_ = std::make_unique<EnemyFrostVisual>(GetGameObject());
}

void SimpleEnemy::OnDisable() {
    // A disabled zombie gets no Update to run the slow down, so tint and slow are cleared here.
    if (frostVisual_) frostVisual_->SetAmount(0.0f);
    movementSpeedMultiplier_ = 1.0f;
    movementSlowRemaining_ = 0.0f;
}

void SimpleEnemy::Update() {
    if (!(Engine::Time::TimeScale() > 0.0f)) return;
    const float dt = std::max(0.0f, Engine::Time::DeltaTime());
    // Ticking before the early returns lets a slow run out during a wind push as well.
    TickSlow(dt);
    if (!IsAlive()) {
        RefreshTargetDistanceState();
        return;
    }
    // While pushed, the zombie neither walks nor bites, and its bite cooldown stands still.
    if (windPushing_) {
        TickWindPush(dt);
        return;
    }
    AmbientSounds();
    TickAttackCooldown(dt);
    RefreshPlantTarget();
    RefreshTargetDistanceState();
    if (!plantTargetInEatDistance_) {
        WalkPath(dt);
        return;
    }
    FaceTarget();
    TryBite();
    // If the bite finished the plant, the distance state is refreshed so it doesn't describe a
    // target that is gone.
    if (PlantTarget() != nullptr) return;
    RefreshTargetDistanceState();
}

// ---- Path ----

void SimpleEnemy::SetPathWithColumns(const std::vector<Engine::Transform*>& points, const std::vector<int>* columnIndexes) {
    // The route is measured from where the zombie stands now, so place it before setting the path.
    routeOrigin_ = GetTransform().Position();
    path_.clear();
    pathIndex_ = 0;
    doorContactTriggered_ = false;
    hasColumnPath_ = false;
    currentColumnIndex_ = NoColumn;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] == nullptr) continue;
        // Columns are read by the original index, so skipped null points don't shift them against
        // their points.
        const int column = columnIndexes && i < columnIndexes->size() ? (*columnIndexes)[i] : NoColumn;
        path_.push_back({Engine::WeakRef<Engine::Transform>(points[i]), column});
        if (column >= 0) hasColumnPath_ = true;
    }
    RefreshCurrentColumn();
}

// A path without columns: the flag is cleared and the column worked out again, whatever the shared
// method concluded.
void SimpleEnemy::SetPath(const std::vector<Engine::Transform*>& points) {
    SetPathWithColumns(points, nullptr);
    hasColumnPath_ = false;
    RefreshCurrentColumn();
}

void SimpleEnemy::RefreshCurrentColumn() {
    // On a column path, -1 stays when no column lies ahead, and then no plant with a column counts
    // as reachable.
    currentColumnIndex_ = hasColumnPath_ ? -1 : NoColumn;
    // The next point with a column decides. With columns 4, 3, 2 and index 1, the current column
    // is 3.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, pathIndex_)); i < path_.size(); ++i) {
        if (path_[i].ColumnIndex >= 0) {
            currentColumnIndex_ = path_[i].ColumnIndex;
            return;
        }
    }
}

glm::vec3 SimpleEnemy::GetMoveDirection() const {
    if (pathIndex_ >= static_cast<int>(path_.size())) return GetTransform().Forward();
    const Engine::Transform* point = path_[static_cast<std::size_t>(pathIndex_)].Point.Get();
    if (!point) return GetTransform().Forward();
    // The result is flat but not normalized: its length is the distance to the point.
    return Flat(point->Position() - GetTransform().Position());
}

// This takes a full frame's step, so calling it in a frame where Update also walks moves the
// zombie twice.
void SimpleEnemy::MoveToTarget() { WalkPath(Engine::Time::DeltaTime()); }
void SimpleEnemy::UpdateMovementSlow() { TickSlow(Engine::Time::DeltaTime()); }

void SimpleEnemy::TickAttackCooldown(float deltaTime) {
    // Tempo speeds up the countdown instead of shortening the stored cooldown, so a tempo change
    // takes effect in the middle of a wait.
    plantAttackCooldown_ = std::max(0.0f, plantAttackCooldown_ - std::max(0.0f, deltaTime) * EffectiveAttackTempo());
}

void SimpleEnemy::WalkPath(float dt) {
    if (!IsAlive() || windPushing_ || !(Engine::Time::TimeScale() > 0.0f)) return;
    Engine::Transform& self = GetTransform();
    const glm::vec3 position = self.Position();

    if (door_ != nullptr && !path_.empty()) {
        if (const Engine::Transform* last = path_.back().Point.Get()) {
            // Nearness to the last point ends the walk even when earlier points were not reached.
            if (Horizontal(position, last->Position()) <= std::max(0.1f, DoorContactDistance)) {
                pathIndex_ = static_cast<int>(path_.size());
                RefreshCurrentColumn();
                MakeDoorContact();
                return;
            }
        }
    }

    const int before = pathIndex_;
    // Several points may be passed in one call, and points whose transform is gone are skipped.
    while (pathIndex_ < static_cast<int>(path_.size())) {
        const PathPoint& point = path_[static_cast<std::size_t>(pathIndex_)];
        const Engine::Transform* transform = point.Point.Get();
        if (transform == nullptr) {
            ++pathIndex_;
            continue;
        }
        const glm::vec3 target = transform->Position();
        bool reached = Horizontal(position, target) <= StopDistance;
        const bool isLast = pathIndex_ == static_cast<int>(path_.size()) - 1;
        // An inner point without a column must also be matched in height. With a StopDistance of
        // 0.1, a point 0.5 higher holds the zombie until it has climbed to within 0.1.
        if (reached && point.ColumnIndex < 0 && !isLast) reached = std::fabs(target.y - position.y) <= StopDistance;
        if (!reached) break;
        ++pathIndex_;
    }
    if (pathIndex_ != before) {
        RefreshCurrentColumn();
        // A new column can bring another plant into reach, so the search timer is cleared and a
        // bite may follow before any further step.
        nextPlantTargetRefreshTime_ = 0.0;
        RefreshPlantTarget();
        RefreshTargetDistanceState();
        if (plantTargetInEatDistance_) {
            FaceTarget();
            TryBite();
            RefreshTargetDistanceState();
            return;
        }
    }
    if (pathIndex_ >= static_cast<int>(path_.size())) {
        MakeDoorContact();
        return;
    }

    // The loop stops before the end only at a point whose transform exists, so it can be read
    // directly.
    const PathPoint& point = path_[static_cast<std::size_t>(pathIndex_)];
    const glm::vec3 target = point.Point.Get()->Position();
    const glm::vec3 v = Flat(target - position);
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    glm::vec3 next = position;
    // When the point is reached on the plane but not in height, only the height changes below.
    if (length > StopDistance) {
        // Capping the step at the remaining length prevents overshooting on a long frame.
        const float step = std::min(EffectiveMoveSpeed() * std::max(0.0f, dt), length);
        next = position + v / length * step;
        self.SetRotation(Engine::Math::LookRotation(v / length));
    }
    if (point.FollowsGroundElevation()) next.y = FollowGround(next, target.y, length <= StopDistance, dt);

    // Progress must be read before the move so the distance walked can be taken off the wind
    // recovery.
    const float progressBefore = windRecoveryDistance_ > 0.0f ? RouteProgress(position) : 0.0f;
    self.SetPosition(next);
    if (windRecoveryDistance_ > 0.0f && !windPushing_) {
        const float travelled = std::max(0.0f, RouteProgress(next) - progressBefore);
        windRecoveryDistance_ = std::max(0.0f, windRecoveryDistance_ - travelled);
    }
}

float SimpleEnemy::FollowGround(const glm::vec3& next, float pointHeight, bool horizontallyReached, float dt) {
    const float current = GetTransform().Position().y;
    float ground = current;
    float probed = 0.0f;
    // A hit is trusted only near the point's height. For a point at 1.0, a probe of 0.8 is used,
    // but 0.5 is ignored and the current height stays.
    if (ProbeGround(next, probed) && std::fabs(probed - pointHeight) <= 0.35f) ground = probed;
    // Once above or below the point, the zombie rises to its height if the ground is lower, but is
    // never pulled down to a lower point.
    const float goal = horizontallyReached && pointHeight >= ground ? pointHeight : ground;
    // Climbing scales with movement tempo, so a slowed zombie also rises and sinks more slowly.
    const float maxStep = dt * ElevationFollowSpeed * EffectiveMovementTempo();
    return Engine::Math::MoveTowards(current, goal, maxStep);
}

bool SimpleEnemy::ProbeGround(const glm::vec3& position, float& height) {
    // The ray starts above the position so that ground slightly higher than the feet is still hit
    // from above.
    const glm::vec3 origin = position + glm::vec3(0.0f, GroundProbeHeight, 0.0f);
    const int count = Engine::Physics::RaycastNonAlloc(Engine::Ray{origin, {0.0f, -1.0f, 0.0f}}, groundHits_,
                                                       GroundProbeHeight + GroundProbeDistance, DoorApproachGroundLayers,
                                                       Engine::QueryTriggerInteraction::Ignore);
    const Engine::RaycastHit* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = groundHits_[static_cast<std::size_t>(i)];
        // Walls, undersides and very steep faces have too little upward normal to stand on.
        if (hit.Collider == nullptr || hit.Normal.y <= 0.2f) continue;
        if (best == nullptr || hit.Distance < best->Distance) best = &hit;
    }
    if (best == nullptr) return false;
    height = best->Point.y;
    return true;
}

void SimpleEnemy::MakeDoorContact() {
    if (door_ == nullptr || (IsAlive() && windPushing_) || doorContactTriggered_) return;
    // Set before the door is told, so a call back into this method can't report the same contact
    // twice. A new path or spawn clears it.
    doorContactTriggered_ = true;
    Play("zombie_door_hit", GetTransform().Position());
    door_->EnemyEntered();
}

// ---- Targeting and biting ----

bool SimpleEnemy::TargetExists(Core::IPlantTarget* target) const {
    if (target == nullptr) return false;
    // The token must be checked before the pointer is used in any way: once the object is gone,
    // even the cast below would read freed memory.
    if (target == plantTarget_ && plantTargetTracked_ && plantTargetAlive_.expired()) return false;
    if (auto* object = dynamic_cast<Engine::Object*>(target); object && object->IsDestroyed()) return false;
    if (!target->IsAlive()) return false;
    const Engine::GameObject* scene = target->TargetSceneObject();
    return target->TargetTransform() != nullptr && scene != nullptr && scene->ActiveInHierarchy();
}

bool SimpleEnemy::TargetReachable(Core::IPlantTarget* target) const {
    if (!TargetExists(target)) return false;
    const int lane = target->LaneIndex();
    // A negative lane on either side matches every lane.
    const bool sameLane = LaneIndex < 0 || lane < 0 || lane == LaneIndex;
    const int column = target->ColumnIndex();
    // Columns fall along the way: at column 3, plants in columns 3 and below are ahead, and one in
    // column 4 is behind.
    const bool ahead = column < 0 || currentColumnIndex_ >= column;
    return sameLane && ahead;
}

void SimpleEnemy::SetTarget(Core::IPlantTarget* target) {
    plantTarget_ = target;
    plantTargetAlive_.reset();
    plantTargetTracked_ = false;
    // Only targets that are engine objects can give a token; for others the caller relies on the
    // remaining checks.
    if (auto* object = dynamic_cast<Engine::Object*>(target)) {
        plantTargetAlive_ = object->AliveToken();
        plantTargetTracked_ = true;
    }
}

void SimpleEnemy::RefreshPlantTarget() {
    if (plantTarget_ != nullptr && !TargetExists(plantTarget_)) SetTarget(nullptr);
    // The interval holds back searches only while there is no reachable target; with one, the
    // service is asked each time, so a newly found plant can take over.
    if (!TargetReachable(plantTarget_) && Now() < nextPlantTargetRefreshTime_) return;
    nextPlantTargetRefreshTime_ = Now() + PlantTargetRefreshInterval;
    Core::IPlantTarget* found = nullptr;
    if (plantFieldService_ == nullptr || !plantFieldService_->TryGetFirstPlantAhead(LaneIndex, currentColumnIndex_, found))
        found = nullptr;
    SetTarget(found);
}

void SimpleEnemy::RefreshTargetDistanceState() {
    if (!TargetExists(plantTarget_)) {
        // Distance -1 marks the absence of a target.
        distanceToPlantTarget_ = -1.0f;
        plantTargetInEatDistance_ = false;
        return;
    }
    const float d = Horizontal(GetTransform().Position(), plantTarget_->TargetTransform()->Position());
    distanceToPlantTarget_ = d;
    plantTargetInEatDistance_ = d >= 0.0f && d <= PlantEatDistance;
}

void SimpleEnemy::FaceTarget() {
    if (!TargetExists(plantTarget_)) return;
    const glm::vec3 v = Flat(plantTarget_->TargetTransform()->Position() - GetTransform().Position());
    // Directions shorter than 0.01 are skipped, as normalizing a near-zero vector gives no usable
    // heading.
    if (v.x * v.x + v.z * v.z > 0.0001f) GetTransform().SetRotation(Engine::Math::LookRotation(glm::normalize(v)));
}

void SimpleEnemy::TryBite() {
    if (!IsAlive() || windPushing_ || EffectiveAttackTempo() == 0.0f || !TargetExists(plantTarget_) ||
        plantAttackCooldown_ > 0.0f)
        return;
    // The stored distance may be older than the latest move, so it is measured again before the
    // bite.
    RefreshTargetDistanceState();
    if (TargetReachable(plantTarget_) && plantTargetInEatDistance_) {
        Core::IPlantTarget* target = plantTarget_;
        Play("zombie_eat", GetTransform().Position());
        target->ApplyDamage(PlantAttackDamage);
        // The plain interval is stored because TickAttackCooldown already applies the tempo; using
        // both would count it twice.
        plantAttackCooldown_ = std::max(0.01f, PlantAttackInterval);
        // A surviving plant stays the target. One that died, went out of reach or moved too far is
        // dropped below.
        if (TargetExists(target)) return;
    }
    SetTarget(nullptr);
}

// ---- Damage and death ----

void SimpleEnemy::ApplyDamage(float damage) {
    if (!(damage > 0.0f) || !std::isfinite(damage) || !IsAlive()) return;
    // The shield hears first, while currentHealth_ still holds the value before the hit, so
    // lethality is judged correctly. The accessory then sees whether the shield broke.
    if (auto* shield = GetComponent<EnemyDoorShield>()) shield->ApplyHealthDamage(damage, damage >= currentHealth_);
    currentHealth_ = std::max(0.0f, currentHealth_ - damage);
    RefreshAccessoryState(false);
    // Listeners' exceptions are logged here, so one can't keep the zombie from dying below.
    HealthChanged.RaiseEach([this](const std::exception& e) { Engine::Log::Exception(e, Describe()); }, *this, false);
    if (IsAlive()) Play("zombie_hurt", GetTransform().Position());
    else Die();
}

void SimpleEnemy::Defeat() {
    // Going through ApplyDamage breaks the shield and notifies listeners just as a lethal hit
    // does.
    if (IsAlive()) ApplyDamage(currentHealth_);
}

void SimpleEnemy::Die() {
    if (dying_) return;
    // Set before the event, so a listener that causes death again can't raise Died twice.
    dying_ = true;
    windPushing_ = false;
    if (frostVisual_) frostVisual_->SetAmount(0.0f);
    Play("zombie_die", GetTransform().Position());
    // Listeners run before the object is destroyed or disabled, so they can still read it.
    Died.RaiseEach([this](const std::exception& e) { Engine::Log::Exception(e, Describe()); }, *this);
    if (DestroyOnDeath) Engine::Destroy(GetGameObject());
    else SetEnabled(false);
}

void SimpleEnemy::RefreshAccessoryState(bool restoring) {
    if (auto* accessory = GetComponent<BreakableEnemyAccessory>()) accessory->RefreshFromHealth(restoring);
}

// ---- Slow ----

void SimpleEnemy::ApplySlow(float speedMultiplier, float duration) {
    // NaN and infinite durations are refused, and so is a multiplier of 1 or more, which would not
    // slow.
    if (!(duration > 0.0f) || !std::isfinite(duration) || !IsAlive() || std::isnan(speedMultiplier) ||
        speedMultiplier >= 1.0f)
        return;
    const float multiplier = std::clamp(speedMultiplier, 0.05f, 1.0f);
    // Strength and time combine separately: 0.5 for 2 seconds followed by 0.8 for 3 seconds gives
    // 0.5 for 3 seconds.
    movementSpeedMultiplier_ = std::min(movementSpeedMultiplier_, multiplier);
    movementSlowRemaining_ = std::max(movementSlowRemaining_, duration);
    if (!frostVisual_) frostVisual_ = std::make_unique<EnemyFrostVisual>(GetGameObject());
    frostVisual_->SetAmount(1.0f);
}

void SimpleEnemy::TickSlow(float dt) {
    if (!(movementSlowRemaining_ > 0.0f)) return;
    movementSlowRemaining_ -= dt;
    // The tint fades over the last 0.4 seconds: with 0.1 left, the amount is 0.25.
    if (frostVisual_) frostVisual_->SetAmount(std::clamp(movementSlowRemaining_ / 0.4f, 0.0f, 1.0f));
    if (movementSlowRemaining_ <= 0.0f) {
        movementSpeedMultiplier_ = 1.0f;
        movementSlowRemaining_ = 0.0f;
    }
}

// ---- Route and wind ----

float SimpleEnemy::RouteProgress(const glm::vec3& position) const {
    // Projects the position onto each segment and returns the length along the route to the
    // nearest spot. With segments of 4 and 6, a zombie 2 into the second has progress 6.
    if (path_.empty()) return 0.0f;
    float before = 0.0f;
    float best = 0.0f;
    float bestDistance = INFINITY;
    glm::vec3 from = routeOrigin_;
    for (const PathPoint& point : path_) {
        const Engine::Transform* transform = point.Point.Get();
        if (!transform) continue;
        const glm::vec3 to = transform->Position();
        const glm::vec3 segment = Flat(to - from);
        const float length = std::sqrt(segment.x * segment.x + segment.z * segment.z);
        if (length <= SegmentEpsilon) continue;
        const glm::vec3 offset = Flat(position - from);
        const float t = std::clamp((offset.x * segment.x + offset.z * segment.z) / (length * length), 0.0f, 1.0f);
        const glm::vec3 closest = from + segment * t;
        const float dx = position.x - closest.x;
        const float dz = position.z - closest.z;
        const float distance = dx * dx + dz * dz;
        // On a tie the earlier segment wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = before + length * t;
        }
        before += length;
        from = to;
    }
    return best;
}

glm::vec3 SimpleEnemy::PointAtProgress(float progress, int& index) const {
    // The inverse of RouteProgress: progress 6 on segments of 4 and 6 gives a spot 2 into the
    // second segment, and index 1, the point to walk to next.
    float remaining = std::max(0.0f, progress);
    glm::vec3 from = routeOrigin_;
    glm::vec3 last = routeOrigin_;
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const Engine::Transform* transform = path_[i].Point.Get();
        if (!transform) continue;
        const glm::vec3 to = transform->Position();
        last = to;
        const glm::vec3 segment = Flat(to - from);
        const float length = std::sqrt(segment.x * segment.x + segment.z * segment.z);
        if (length <= SegmentEpsilon) continue;
        if (length >= remaining) {
            index = static_cast<int>(i);
            // The fraction comes from the flat length but is applied to height as well, so the
            // spot follows slopes.
            return from + (to - from) * (remaining / length);
        }
        remaining -= length;
        from = to;
    }
    // Beyond the end, the last point is returned with an index past the path, as if the route were
    // finished.
    index = static_cast<int>(path_.size());
    return last;
}

bool SimpleEnemy::CanApplyWindPush(float distance) const {
    const float d = std::isfinite(distance) && distance > 0.0f ? distance : 0.0f;
    // A new push waits until the recovery from the last one has been walked off, and at the
    // route's start there is nowhere to be pushed back to.
    return IsAlive() && IsActiveAndEnabled() && Engine::Time::TimeScale() > 0.0f && !windPushing_ && d > WindEpsilon &&
           windRecoveryDistance_ <= WindEpsilon && !path_.empty() && RouteProgress(GetTransform().Position()) > WindEpsilon;
}

bool SimpleEnemy::TryApplyWindPush(float distance, float duration) {
    if (!CanApplyWindPush(distance)) return false;
    const float p = RouteProgress(GetTransform().Position());
    const float t = std::max(0.0f, p - distance);
    if (p - t <= WindEpsilon) return false;
    // Recovery covers the real push plus half the requested one. From progress 5, a push of 2
    // needs 3 of walking; from progress 1, only 1 is pushed and 2 is needed.
    windRecoveryDistance_ = (p - t) + distance * 0.5f;
    BeginWindPush(p, t, duration);
    return true;
}

void SimpleEnemy::BeginWindPush(float startProgress, float targetProgress, float duration) {
    windElapsed_ = 0.0f;
    windStartProgress_ = startProgress;
    windTargetProgress_ = targetProgress;
    // The floor keeps TickWindPush from dividing by zero.
    windDuration_ = std::max(0.01f, std::isfinite(duration) && duration > 0.0f ? duration : 0.0f);
    int index = 0;
    // The zombie may stand beside the route; remembering the gap avoids a jump when the push
    // starts.
    windStartOffset_ = GetTransform().Position() - PointAtProgress(startProgress, index);
    SetTarget(nullptr);
    plantTargetInEatDistance_ = false;
    nextPlantTargetRefreshTime_ = 0.0;
    distanceToPlantTarget_ = -1.0f;
    // A full cooldown makes the zombie wait before biting after it lands.
    plantAttackCooldown_ = std::max(0.01f, PlantAttackInterval);
    windPushing_ = true;
}

void SimpleEnemy::TickWindPush(float dt) {
    if (!IsAlive() || !(Engine::Time::TimeScale() > 0.0f)) return;
    windElapsed_ = std::min(windDuration_, windElapsed_ + std::max(0.0f, dt));
    const float s = std::clamp(windElapsed_ / windDuration_, 0.0f, 1.0f);
    // Eases out, fast at first: halfway through the time, 75% of the distance is covered and a
    // quarter of the starting offset remains.
    const float e = 1.0f - (1.0f - s) * (1.0f - s);
    int index = 0;
    const glm::vec3 point = PointAtProgress(windStartProgress_ + (windTargetProgress_ - windStartProgress_) * e, index);
    GetTransform().SetPosition(point + (1.0f - e) * windStartOffset_);
    // Moving the index back makes the zombie walk again through the points it was blown past.
    pathIndex_ = index;
    RefreshCurrentColumn();
    if (s >= 1.0f) {
        windPushing_ = false;
        // The search is forced at once, because the column may have changed during the push.
        nextPlantTargetRefreshTime_ = 0.0;
        RefreshPlantTarget();
        RefreshTargetDistanceState();
    }
}

// ---- Sounds ----

void SimpleEnemy::AmbientSounds() {
    const glm::vec3 position = GetTransform().Position();
    const float d = Horizontal(audioPreviousPosition_, position);
    audioPreviousPosition_ = position;
    // A jump of 2 or more in one frame is taken as a relocation, not walking, and makes no step
    // sound.
    if (d < 2.0f && !Audio::GameAudio::IsSuppressed()) {
        audioStepDistance_ += d;
        if (audioStepDistance_ >= 0.9f) {
            audioStepDistance_ = 0.0f;
            Play("zombie_step", position);
        }
    } else {
        audioStepDistance_ = 0.0f;
    }
    if (Now() >= nextMoanTime_) {
        nextMoanTime_ = Now() + RandomRange(7.0f, 17.0f);
        Play("zombie_moan", position);
    }
}

// ---- Spawn and restore ----

void SimpleEnemy::ResetForSpawn() {
    windPushing_ = false;
    windRecoveryDistance_ = 0.0f;
    windElapsed_ = 0.0f;
    windDuration_ = 0.0f;
    dying_ = false;
    // Health is refilled before the shield, accessory and listeners are reset, as they read it.
    currentHealth_ = MaxHealth;
    path_.clear();
    SetTarget(nullptr);
    currentColumnIndex_ = NoColumn;
    pathIndex_ = 0;
    hasColumnPath_ = false;
    // A lane of -1 matches every lane until the spawner assigns one.
    LaneIndex = -1;
    plantAttackCooldown_ = 0.0f;
    nextPlantTargetRefreshTime_ = 0.0;
    doorContactTriggered_ = false;
    movementSpeedMultiplier_ = 1.0f;
    movementSlowRemaining_ = 0.0f;
    if (frostVisual_) frostVisual_->SetAmount(0.0f);
    audioPreviousPosition_ = GetTransform().Position();
    audioStepDistance_ = 0.0f;
    nextMoanTime_ = Now() + RandomRange(3.0f, 10.0f);
    if (auto* shield = GetComponent<EnemyDoorShield>()) shield->ResetForSpawn();
    if (auto* accessory = GetComponent<BreakableEnemyAccessory>()) accessory->ResetForSpawn();
    if (auto* animator = GetComponent<ZombieAnimator>()) animator->ResetForSpawn();
    RefreshTargetDistanceState();
    // Death may have left the component disabled, so a reused zombie is switched on again.
    SetEnabled(true);
    // Raised last, so listeners see a fully reset zombie; true tells them that this was no hit.
    HealthChanged.RaiseEach([this](const std::exception& e) { Engine::Log::Exception(e, Describe()); }, *this, true);
}

void SimpleEnemy::RestorePathIndex(int index) {
    // Setting a path resets the index to 0, so restore the index afterwards.
    pathIndex_ = std::max(0, index);
    RefreshCurrentColumn();
}

void SimpleEnemy::RestoreHealth(float health) {
    // The shield keeps its own durability and is restored separately; this does not go through
    // Die, even at 0.
    currentHealth_ = std::min(MaxHealth, FiniteNonNegative(health));
    RefreshAccessoryState(true);
    HealthChanged.RaiseEach([this](const std::exception& e) { Engine::Log::Exception(e, Describe()); }, *this, true);
}

void SimpleEnemy::RestoreWindState(float recoveryDistance, float remainingPushDistance, float remainingDuration) {
    windPushing_ = false;
    // The saved recovery is taken as it is; going through TryApplyWindPush would add the push to
    // it again.
    windRecoveryDistance_ = FiniteNonNegative(recoveryDistance);
    const float r = FiniteNonNegative(remainingPushDistance);
    if (r > WindEpsilon && IsAlive() && !path_.empty()) {
        // Position, path and health must be restored first. The rest of the push starts as a new
        // one from here, with its easing begun afresh.
        const float p = RouteProgress(GetTransform().Position());
        const float t = std::max(0.0f, p - r);
        if (p - t > WindEpsilon) BeginWindPush(p, t, remainingDuration);
    }
}

} // namespace Runtime::Enemy::Simple
