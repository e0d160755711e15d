#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/PlayerSaves/SimpleDoorSaveData.h"
#include "Runtime/Door/DoorLeafTurn.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Engine { class Transform; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }

namespace Runtime::Doors {

// A door that only opens and closes; each change is announced and saved by object id.
class SimpleDoor final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    // Set by the scene builder; see Door for the visual look-up.
    Engine::Transform* doorVisual = nullptr;
    glm::vec3 openLocalEulerAngles{0.0f, 90.0f, 0.0f};
    float openDuration = 0.2f;

    // Raised on every change and on every restore.
    Engine::Event<SimpleDoor&, bool> OpenStateChanged;

    // The bus may be missing: only the signal is skipped.
    void Construct(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);
    void Awake() override;
    void Update() override;

    bool IsOpen() const { return isOpen_; }
    bool IsTurning() const { return turn_.IsRunning(); }
    bool TryInteract(Player::Interactor& interactor) override;
    void Toggle();
    void SetOpen(bool isOpen);

    Infrastructure::Services::PlayerSaves::SimpleDoorSaveData CaptureSave(const std::string& objectId) const;
    // A missing record closes the door.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::SimpleDoorSaveData* saveData);
    Engine::Transform& Visual();

private:
    void EnsureRotations();
    void Notify();

    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Engine::Transform* visual_ = nullptr;
    glm::quat closedLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat openLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool isInitialized_ = false;
    bool isOpen_ = false;
    DoorLeafTurn turn_;
};

} // namespace Runtime::Doors
