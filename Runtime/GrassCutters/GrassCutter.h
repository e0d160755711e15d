#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Collider;
class Transform;
} // namespace Engine
namespace Infrastructure::Services::PlayerSaves { struct GrassCutterSaveData; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Enemy::Simple { class SimpleEnemy; }
namespace Runtime::Enemy::Spawning { class EnemiesService; }

namespace Runtime::GrassCutters {

// A lane mower at the house end of a lane: the first zombie of its lane that comes close
// starts it; it drives to its end point defeating every zombie of the lane it passes over,
// and is then used up until the player sets it up again from the inventory.
class GrassCutter : public Engine::Behaviour {
public:
    // Set by the scene builder. A blank Id is neither saved nor restored.
    std::string Id;
    // Below 0 it guards every lane.
    int LaneIndex = -1;
    Engine::Transform* EndPoint = nullptr;
    float MoveSpeed = 12.0f;
    float ActivationDistance = 1.25f;
    float CrushRadius = 1.15f;
    float StopDistance = 0.25f;
    float ActivationCheckInterval = 0.1f;

    Engine::Event<GrassCutter&> StateChanged;

    void Construct(Enemy::Spawning::EnemiesService* enemiesService,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests);

    bool IsMoving() const { return isActive_; }
    bool IsConsumed() const { return isConsumed_; }
    bool IsInMyLane(const Enemy::Simple::SimpleEnemy& enemy) const;

    void Activate();
    void Consume();
    bool Reinstall(const glm::vec3& position, const glm::quat& rotation);
    void Configure(const std::string& id, int laneIndex, Engine::Transform* endPoint);
    // Clamps the tunables as the scene builder's checks do.
    void ValidateTunables();

    Infrastructure::Services::PlayerSaves::GrassCutterSaveData CaptureSave() const;
    void RestoreSave(const Infrastructure::Services::PlayerSaves::GrassCutterSaveData* saveData);

    void Awake() override;
    void Update() override;

private:
    void CollectColliders();
    void FaceEndPoint();
    void RefreshColliders();
    void PlaceOnGround();
    void Crush();
    void Drive(float deltaTime);
    void RequestImmediate();

    Enemy::Spawning::EnemiesService* enemiesService_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    bool isActive_ = false;
    bool isConsumed_ = false;
    std::vector<Engine::WeakRef<Enemy::Simple::SimpleEnemy>> crushedEnemies_;
    std::vector<Engine::WeakRef<Engine::Collider>> physicalColliders_;
    double nextActivationCheckTime_ = 0.0;
};

} // namespace Runtime::GrassCutters
