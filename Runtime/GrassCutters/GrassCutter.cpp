/*
 * Runs one mower through three states held in two flags: idle, driving and consumed. While idle,
 * Update polls for a living enemy of the lane within reach; once active, it crushes what is close
 * and drives toward EndPoint each frame until Drive consumes the mower. Reinstall turns a consumed
 * mower idle again, and RestoreSave sets whichever state was saved. Each of these changes sets the
 * flags first, then the colliders that depend on them, and raises StateChanged last, so listeners
 * see the finished state.
 */
#include "Runtime/GrassCutters/GrassCutter.h"

#include <algorithm>
#include <cmath>

#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/PlayerSaves/GrassCutterSaveData.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"

namespace Runtime::GrassCutters {
namespace {

// Ignores height, so slopes do not affect reach. The result stays squared to avoid a root and must
// be compared with a squared radius: offsets of 3 and 4 give 25, which is just within a radius of
// 5.
float HorizontalSquared(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void GrassCutter::Construct(Enemy::Spawning::EnemiesService* enemiesService,
                            Infrastructure::Services::Save::ISaveRequestService* saveRequests) {
    enemiesService_ = enemiesService;
    saveRequests_ = saveRequests;
}

// NaN and infinity become 0 before the lower bound applies, because an infinite value would
// otherwise pass std::max unchanged. An infinite CrushRadius therefore ends as 0.1, while
// MoveSpeed may end as 0.
void GrassCutter::ValidateTunables() {
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    MoveSpeed = std::max(0.0f, finite(MoveSpeed));
    ActivationDistance = std::max(0.1f, finite(ActivationDistance));
    CrushRadius = std::max(0.1f, finite(CrushRadius));
    StopDistance = std::max(0.01f, finite(StopDistance));
    ActivationCheckInterval = std::max(0.02f, finite(ActivationCheckInterval));
}

// A negative lane on either side matches everything: a mower of lane 2 accepts enemies of lane 2
// and of lane -1, but not of lane 3.
bool GrassCutter::IsInMyLane(const Enemy::Simple::SimpleEnemy& enemy) const {
    return LaneIndex < 0 || enemy.LaneIndex < 0 || enemy.LaneIndex == LaneIndex;
}

// The colliders must be collected before RefreshColliders, which would otherwise have nothing to
// switch.
void GrassCutter::Awake() {
    CollectColliders();
    FaceEndPoint();
    RefreshColliders();
    PlaceOnGround();
}

void GrassCutter::CollectColliders() {
    physicalColliders_.clear();
    for (Engine::Collider* collider : GetGameObject().GetComponentsInChildren<Engine::Collider>(true))
        physicalColliders_.emplace_back(collider);
}

void GrassCutter::FaceEndPoint() {
    if (EndPoint == nullptr) return;
    glm::vec3 direction = EndPoint->Position() - GetTransform().Position();
    direction.y = 0.0f;
    // Normalizing a zero vector would divide by zero, so a mower directly above or below its end
    // point keeps its rotation.
    if (direction.x * direction.x + direction.z * direction.z <= 0.0f) return;
    GetTransform().SetRotation(Engine::Math::LookRotation(glm::normalize(direction)));
}

// Colliders are on only while idle; a driving mower finds enemies by distance in Crush, not by
// contact.
void GrassCutter::RefreshColliders() {
    const bool idle = !isActive_ && !isConsumed_;
    for (const auto& collider : physicalColliders_)
        if (Engine::Collider* c = collider.Get()) c->SetEnabled(idle);
}

void GrassCutter::PlaceOnGround() {
    glm::vec3 position = GetTransform().Position();
    for (const Engine::Terrain* terrain : Engine::Terrain::ActiveTerrains()) {
        const glm::vec3 origin = terrain->GetPosition();
        const glm::vec3 size = terrain->Size();
        // Borders count as inside, and the first terrain containing the point wins. Outside all of
        // them the height stays as it is.
        if (position.x < origin.x || position.x > origin.x + size.x || position.z < origin.z || position.z > origin.z + size.z)
            continue;
        // The sampled height is added to the terrain's own base: a base of 10 and a sample of 2
        // put the mower at 12.
        position.y = origin.y + terrain->SampleHeight(position);
        GetTransform().SetPosition(position);
        return;
    }
}

void GrassCutter::RequestImmediate() {
    if (saveRequests_) saveRequests_->RequestImmediate();
}

void GrassCutter::Update() {
    // Written as a negated test so that a NaN time scale also stops the mower, as a pause does.
    if (!(Engine::Time::TimeScale() > 0.0f) || isConsumed_) return;
    if (isActive_) {
        // Crushing comes before driving, so enemies around the current position are still hit in
        // the frame in which Drive consumes the mower.
        Crush();
        Drive(Engine::Time::DeltaTime());
        return;
    }
    const double now = Engine::Time::TimeSinceLevelLoad();
    if (now < nextActivationCheckTime_ || enemiesService_ == nullptr) return;
    // Limits the enemy scan to one per interval: after a scan at 5.0 with an interval of 0.1, the
    // next runs in the first frame at or after 5.1.
    nextActivationCheckTime_ = now + ActivationCheckInterval;
    const glm::vec3 position = GetTransform().Position();
    const float reach = ActivationDistance * ActivationDistance;
    for (const auto& ref : enemiesService_->AliveEnemies()) {
        const Enemy::Simple::SimpleEnemy* enemy = ref.GetLive();
        if (enemy && enemy->IsAlive() && IsInMyLane(*enemy) &&
            HorizontalSquared(enemy->GetTransform().Position(), position) <= reach) {
            Activate();
            return;
        }
    }
}

// Does nothing unless idle, so a repeated call neither replays the sound nor requests another
// save.
void GrassCutter::Activate() {
    if (isConsumed_ || isActive_) return;
    isActive_ = true;
    Audio::GameAudio::Play("mower_start", GetTransform().Position(), 1.0f);
    FaceEndPoint();
    RefreshColliders();
    StateChanged.Raise(*this);
    RequestImmediate();
}

void GrassCutter::Crush() {
    if (enemiesService_ == nullptr) return;
    const auto alive = enemiesService_->AliveEnemies();
    const glm::vec3 position = GetTransform().Position();
    const float reach = CrushRadius * CrushRadius;
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        Enemy::Simple::SimpleEnemy* enemy = it->GetLive();
        if (!enemy || !enemy->IsAlive() || !IsInMyLane(*enemy)) continue;
        // Each enemy is crushed once per run, even if it still counts as alive in later frames.
        // Reinstall and RestoreSave empty this list for the next run.
        if (std::any_of(crushedEnemies_.begin(), crushedEnemies_.end(), [&](const auto& c) { return c.Get() == enemy; })) continue;
        if (HorizontalSquared(enemy->GetTransform().Position(), position) > reach) continue;
        crushedEnemies_.emplace_back(enemy);
        Audio::GameAudio::Play("mower_crush", enemy->GetTransform().Position(), 1.0f);
        enemy->Defeat();
    }
}

void GrassCutter::Drive(float deltaTime) {
    const glm::vec3 position = GetTransform().Position();
    // Without an end point the mower is consumed on its first driving frame. Stopping here also
    // keeps the normalize below from seeing a zero vector, as long as StopDistance is above 0.
    if (EndPoint == nullptr || HorizontalSquared(EndPoint->Position(), position) <= StopDistance * StopDistance) {
        Consume();
        return;
    }
    glm::vec3 direction = EndPoint->Position() - position;
    direction.y = 0.0f;
    direction = glm::normalize(direction);
    // With a speed of 12 and a frame of 0.02 seconds the step is 0.24. A negative frame time
    // counts as 0, so the mower cannot back up.
    GetTransform().SetPosition(position + direction * MoveSpeed * std::max(0.0f, deltaTime));
    GetTransform().SetRotation(Engine::Math::LookRotation(direction));
    PlaceOnGround();
}

void GrassCutter::Consume() {
    if (isConsumed_) return;
    isActive_ = false;
    isConsumed_ = true;
    Audio::GameAudio::Play("mower_stop", GetTransform().Position(), 1.0f);
    RefreshColliders();
    GetGameObject().SetActive(false);
    StateChanged.Raise(*this);
    RequestImmediate();
}

// Refuses with no change unless the mower is consumed. It requests no save itself;
// GrassCutterPlacementService asks for a checkpoint after a success.
bool GrassCutter::Reinstall(const glm::vec3& position, const glm::quat& rotation) {
    if (!isConsumed_ || isActive_) return false;
    isConsumed_ = false;
    isActive_ = false;
    crushedEnemies_.clear();
    GetTransform().SetPositionAndRotation(position, rotation);
    GetGameObject().SetActive(true);
    // Overrides the yaw just set when EndPoint lies some horizontal distance away, so the given
    // rotation matters mainly without one.
    FaceEndPoint();
    RefreshColliders();
    PlaceOnGround();
    StateChanged.Raise(*this);
    return true;
}

void GrassCutter::Configure(const std::string& id, int laneIndex, Engine::Transform* endPoint) {
    Id = id;
    LaneIndex = laneIndex;
    EndPoint = endPoint;
    FaceEndPoint();
    PlaceOnGround();
}

Infrastructure::Services::PlayerSaves::GrassCutterSaveData GrassCutter::CaptureSave() const {
    Infrastructure::Services::PlayerSaves::GrassCutterSaveData data;
    data.ObjectId = Id;
    // "Every lane" (-1) is kept in play; the save only holds lanes of 0 or more, and the
    // restore never reads the lane back.
    data.LaneIndex = std::max(0, LaneIndex);
    data.IsConsumed = isConsumed_;
    data.IsMoving = isActive_;
    const glm::vec3 p = GetTransform().Position();
    const glm::quat r = GetTransform().Rotation();
    data.Position = {p.x, p.y, p.z};
    data.Rotation = {r.x, r.y, r.z, r.w};
    return data;
}

void GrassCutter::RestoreSave(const Infrastructure::Services::PlayerSaves::GrassCutterSaveData* saveData) {
    if (saveData == nullptr) return;
    isConsumed_ = saveData->IsConsumed;
    // Consumed wins if the save has both flags set, which keeps the two states exclusive.
    isActive_ = saveData->IsMoving && !isConsumed_;
    const auto& p = saveData->Position;
    const auto& r = saveData->Rotation;
    // The glm constructor takes w first, while the save data is filled in x, y, z, w order by
    // CaptureSave.
    GetTransform().SetPositionAndRotation({p.X, p.Y, p.Z}, glm::quat(r.W, r.X, r.Y, r.Z));
    crushedEnemies_.clear();
    GetGameObject().SetActive(!isConsumed_);
    FaceEndPoint();
    RefreshColliders();
    PlaceOnGround();
    StateChanged.Raise(*this);
}

} // namespace Runtime::GrassCutters
