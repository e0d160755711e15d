/*
 * Declares a scene behaviour that carries an object between its own place and a pose in front of
 * the camera. What it needs arrives in two ways: public fields set from outside, and services
 * handed to Construct. The reading, closing and moving states are kept apart, and the control lock
 * and cursor scope are held as leases in members, so each can be queried on its own. Scene objects
 * that may disappear meanwhile are mostly held by weak reference.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/UI/WorldSpace/IWorldInspectCloseButton.h"

namespace Engine {
class Camera;
class Collider;
class GameObject;
class Template;
class Transform;
namespace UI { class Button; }
} // namespace Engine
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::Interactable::Readable {

// Held here only by pointer and weak reference, so a declaration is enough; code that calls into
// the view must include its header.
class ReadableNoteView;

// The grandfather's letter: interacting brings it before the camera, locks the controls,
// frees the cursor and shows its text; closing publishes ReadableNoteClosedSignal once
// and puts it back.
class ReadableNote final : public Engine::Behaviour, public Base::IInteractable {
public:
    // Set by the scene builder; the camera and anchor are replaced at injection.
    Engine::Camera* ViewCamera = nullptr;
    Engine::Transform* ReadAnchor = nullptr;
    std::string ReadAnchorName = "ReadableNoteAnchor";
    glm::vec3 ReadLocalPosition{0.0f, -0.15f, 0.65f};
    glm::vec3 ReadLocalEulerAngles{0.0f, 0.0f, 0.0f};
    glm::vec3 ReadLocalScale{1.0f, 1.0f, 1.0f};
    // Kept at 0 or more.
    float MoveDuration = 0.25f;
    const Engine::Template* ReadingViewTemplate = nullptr;
    Engine::KeyCode CloseKey = Engine::KeyCode::Escape;
    Engine::UI::Button* CloseButton = nullptr;
    Engine::GameObject* CloseButtonRoot = nullptr;
    bool ReturnToOriginalPlace = true;

    void OnInject(Engine::DI::Container& container) override;
    void Construct(Infrastructure::Services::Inputs::ICursorLockService* cursorLock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                   Engine::Transform* cameraAnchor, Engine::Camera* viewCamera,
                   UI::WorldSpace::IWorldInspectCloseButton* worldInspectCloseButton,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // False while read or moving back, and when there is nowhere to hold it.
    bool TryInteract(Player::Interactor& interactor) override;
    // Once per reading; nothing while not read or already moving back.
    void Close();

    bool IsReading() const { return isReading_; }
    // True in both directions; the ToReading flag inside the move tells them apart.
    bool IsMoving() const { return move_.Active; }
    bool IsClosing() const { return isClosing_; }
    // Reads the lease itself rather than the reading flag, so the two answers may differ for a
    // while. Code that cares whether the controls are blocked should ask this, not IsReading.
    bool HoldsControlLock() const { return controlLock_ != nullptr; }
    bool HoldsCursorScope() const { return cursorScope_ != nullptr; }
    ReadableNoteView* ReadingView() const { return readingView_.Get(); }

private:
    struct Pose {
        glm::vec3 Position{0.0f};
        // The quaternion takes w first, so these four numbers are the identity rotation; a default
        // Pose is therefore unmoved, unturned and unscaled.
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};
    };
    // Stores where the move began and the time spent, but not its target, which has to be obtained
    // separately for the direction in ToReading.
    struct Move {
        bool Active = false;
        bool ToReading = false;
        Pose Start;
        float Time = 0.0f;
    };

    bool Open();
    Engine::Transform* FindAnchor();
    // Returns a value and takes the anchor as const, so a pose can be computed without moving
    // anything; Apply is the step that takes a pose and is not const.
    Pose ReadingPose(const Engine::Transform& anchor) const;
    Pose CurrentPose() const;
    void Apply(const Pose& pose);
    void StartMove(bool toReading);
    void AdvanceMove(float deltaTime);
    void EndMoveBack();
    void SetCollidersEnabled(bool enabled);
    void ReleaseLeases();
    void HideControls();
    void SubscribeCloseButton();
    void UnsubscribeCloseButton();

    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    UI::WorldSpace::IWorldInspectCloseButton* worldInspectCloseButton_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    UI::WorldSpace::IWorldInspectCloseButton::CloseAction closeAction_;

    Engine::WeakRef<ReadableNoteView> readingView_;
    // Weak, since a collider can be destroyed separately from the note.
    std::vector<Engine::WeakRef<Engine::Collider>> noteColliders_;
    Engine::WeakRef<Engine::Transform> anchor_;
    // A raw pointer keeps its value after its object is gone, so it cannot prove the parent still
    // exists; the weak reference beside it can.
    Engine::Transform* originalParent_ = nullptr;
    Engine::WeakRef<Engine::Transform> originalParentRef_;
    Pose original_;
    Move move_;
    bool isReading_ = false;
    bool isClosing_ = false;
    bool releaseLeasesAtFrameEnd_ = false;
    Engine::Lease controlLock_;
    Engine::Lease cursorScope_;
    Engine::Subscription closeButtonClick_;
};

} // namespace Runtime::Interactable::Readable
