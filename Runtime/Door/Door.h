#pragma once
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/PlayerSaves/DoorSaveData.h"
#include "Runtime/Door/DoorLeafTurn.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Engine { class Transform; }
namespace Runtime::GameOver { class IGameOverService; }

namespace Runtime::Doors {

// The house door: the player opens and closes it, it has health that regenerates, and a
// zombie reaching it (or its breaking) ends the run once. Its leaf turns, the door
// object itself stays put.
class Door final : public Engine::Behaviour, public Enemy::Core::IDoor, public Interactable::Base::IInteractable {
public:
    // Set by the scene builder. Without a visual the door turns its own child "Visual",
    // else its own transform. Kept in range when set through Configure.
    Engine::Transform* doorVisual = nullptr;
    glm::vec3 openLocalEulerAngles{0.0f, 90.0f, 0.0f};
    float openDuration = 0.2f;
    float maxHealth = 10.0f;
    float regenerationDelay = 3.0f;
    float regenerationPerSecond = 1.0f;

    void Construct(GameOver::IGameOverService& gameOverService);
    void Awake() override;
    void Update() override;

    // IDoor
    Engine::Event<>& StateChanged() override { return stateChanged_; }
    bool IsOpen() const override { return isOpen_; }
    bool IsBroken() const override { return isBroken_; }
    float CurrentHealth() const override { return currentHealth_; }
    float MaxHealth() const override { return maxHealth; }
    void EnemyEntered() override;
    void ApplyDamage(float damage) override;

    // False while broken or once the run has ended; otherwise toggles.
    bool TryInteract(Player::Interactor& interactor) override;
    void Toggle();
    void SetOpen(bool isOpen);

    Infrastructure::Services::PlayerSaves::DoorSaveData CaptureSave() const;
    // A missing record or one without state keeps the door as it woke.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::DoorSaveData* saveData);
    // Whole, full health, same open state, and able to end the run again.
    void RestoreAfterSecondChance();

    bool HasEndedRun() const { return isGameOver_; }
    bool IsTurning() const { return turn_.IsRunning(); }
    Engine::Transform& Visual() const;

private:
    void ResolveVisual();
    void SetUpRotations();
    void Break();
    void EndRun();
    void ClampTunables();

    Engine::Event<> stateChanged_;
    GameOver::IGameOverService* gameOverService_ = nullptr;
    Engine::Transform* visual_ = nullptr;
    glm::quat closedLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat openLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    DoorLeafTurn turn_;
    bool isOpen_ = false;
    bool isBroken_ = false;
    float currentHealth_ = 0.0f;
    bool isGameOver_ = false;
    double lastDamageTime_ = -std::numeric_limits<double>::infinity();
};

} // namespace Runtime::Doors
