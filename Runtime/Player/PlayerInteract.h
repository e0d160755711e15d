#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Player/Interactor.h"

namespace Infrastructure::Services::Inputs {
class IInput;
class IPlayerControlLockService;
class IWorldTapInput;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::Player {

// Drives the interactor each frame: hotbar keys, hover, world taps (press, release,
// long-press inspection), the interact and use presses.
class PlayerInteract final : public Engine::Behaviour {
public:
    // Set by the scene builder; taken from the same object when it wakes, when unset.
    Inventory::Inventory* inventory = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;
    // Unscaled seconds.
    float mobileInspectionHoldDuration = 0.45f;
    float hoverRefreshInterval = 0.05f;

    // The world-tap input is absent on desktop.
    void Construct(Infrastructure::Services::Inputs::IInput* input,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                   Infrastructure::Services::Inputs::IWorldTapInput* worldTapInput);
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // Read by the HUD.
    Runtime::Player::Interactor* Interactor() const;
    bool HasPressedWorldTarget() const { return hasPressedWorldTarget_; }
    bool IsShowingHeldWorldTarget() const { return isShowingHeldWorldTarget_; }

private:
    void HandleWorldTaps(double now);
    void UpdateHeldWorldTarget(double now);
    void ClearPressedWorldTarget();
    void ResetTouchState();
    bool HasDependencies();

    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Infrastructure::Services::Inputs::IWorldTapInput* worldTapInput_ = nullptr;
    Engine::WeakRef<Inventory::Inventory> inventoryRef_;
    Engine::WeakRef<Runtime::Player::Interactor> interactorRef_;
    Runtime::Player::Interactor::WorldInteractionTarget pressedWorldTarget_;
    bool hasPressedWorldTarget_ = false;
    bool isShowingHeldWorldTarget_ = false;
    double worldPressStartedAt_ = 0.0;
    double nextHoverRefreshTime_ = 0.0;
    bool missingDependenciesLogged_ = false;
};

} // namespace Runtime::Player
