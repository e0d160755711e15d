/*
 * Lets the player take up a note, read it before the camera and put it back or away. Open records
 * the parent and pose, takes the control lock and cursor scope, switches the colliders off and
 * starts a move, which LateUpdate advances before holding the note at the anchor. Close, reached
 * from the key, a button or the view, publishes the signal, then either starts the move that ends
 * in EndMoveBack or deactivates the object. OnDisable undoes a reading that is cut short.
 */
#include "Runtime/Interactable/Readable/ReadableNote.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Engine/DI/Container.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/GameSignals/ReadableNoteClosedSignal.h"
#include "Runtime/Interactable/Readable/ReadableNoteView.h"

namespace Runtime::Interactable::Readable {

namespace Inputs = Infrastructure::Services::Inputs;

namespace {

// An empty text counts as blank too. The unsigned char parameter matters, since isspace is
// undefined for negative values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Tests a node before its children and takes children in order, so with duplicate names the first
// branch wins: a match deep under child 0 is returned before child 1 itself.
Engine::Transform* FindDepthFirst(Engine::Transform& node, const std::string& name) {
    if (node.GetGameObject().Name() == name) return &node;
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (Engine::Transform* found = FindDepthFirst(*node.GetChild(i), name)) return found;
    }
    return nullptr;
}

// Degrees about z, then x, then y.
glm::quat EulerZxy(const glm::vec3& degrees) {
    // The rightmost factor acts first. With (0, 90, 90) the z turn takes the x axis to y and the y
    // turn leaves it there; the reverse order would end at -z.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

} // namespace

// Everything is resolved as optional; the code below tests each pointer before use, and the note
// can still be read without the services.
void ReadableNote::OnInject(Engine::DI::Container& container) {
    Construct(container.TryResolve<Inputs::ICursorLockService>(), container.TryResolve<Inputs::IPlayerControlLockService>(),
              container.TryResolve<Engine::Transform>(Infrastructure::Services::SceneLoaders::CameraAnchorId),
              container.TryResolve<Engine::Camera>(Infrastructure::Services::SceneLoaders::PlayerCameraId),
              container.TryResolve<UI::Windows::IWorldInspectCloseButton>(),
              container.TryResolve<Infrastructure::Services::GameSignals::IGameSignalBus>());
}

void ReadableNote::Construct(Inputs::ICursorLockService* cursorLock, Inputs::IPlayerControlLockService* controlLocks,
                             Engine::Transform* cameraAnchor, Engine::Camera* viewCamera,
                             UI::Windows::IWorldInspectCloseButton* worldInspectCloseButton,
                             Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    cursorLock_ = cursorLock;
    controlLocks_ = controlLocks;
    // A resolved anchor or camera replaces the one already in the field; an unresolved one leaves
    // it alone.
    if (cameraAnchor) ReadAnchor = cameraAnchor;
    if (viewCamera) ViewCamera = viewCamera;
    worldInspectCloseButton_ = worldInspectCloseButton;
    signalBus_ = signalBus;
}

void ReadableNote::Awake() {
    // A NaN, infinite or negative duration becomes 0, which AdvanceMove treats as arriving at
    // once.
    if (!std::isfinite(MoveDuration) || MoveDuration < 0.0f) MoveDuration = 0.0f;
    // Whoever still holds the action after the note is gone finds the token expired, and the call
    // does nothing.
    const std::weak_ptr<void> alive = AliveToken();
    // The button compares actions by owner and method, so Show and Hide name the same pair.
    closeAction_ = {this, "Close", [this, alive] {
                        if (!alive.expired()) Close();
                    }};
    noteColliders_.clear();
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(false)) noteColliders_.emplace_back(collider);
}

// Tries ReadAnchor, then a search by name through the camera's whole hierarchy, then the camera
// itself. A hit is stored in ReadAnchor; a miss is not, so the next opening searches again.
Engine::Transform* ReadableNote::FindAnchor() {
    if (!ReadAnchor && ViewCamera && !IsBlank(ReadAnchorName)) {
        Engine::Transform* root = &ViewCamera->GetTransform();
        while (root->Parent()) root = root->Parent();
        ReadAnchor = FindDepthFirst(*root, ReadAnchorName);
    }
    if (ReadAnchor) return ReadAnchor;
    return ViewCamera ? &ViewCamera->GetTransform() : nullptr;
}

bool ReadableNote::TryInteract(Player::Interactor& /*interactor*/) {
    if (isReading_) return false;
    // Nowhere to hold it: refuse, so the player hears it.
    return Open();
}

bool ReadableNote::Open() {
    Engine::Transform* anchor = FindAnchor();
    // Refuses before a lock is taken or the note is touched, so there is nothing to undo.
    if (!anchor) return false;
    anchor_ = anchor;

    SubscribeCloseButton();

    Engine::Transform& self = GetTransform();
    originalParent_ = self.Parent();
    originalParentRef_ = originalParent_;
    original_ = CurrentPose();

    // A lease still held from a close earlier in this frame is kept instead of taken twice, and
    // clearing the flag stops LateUpdate from releasing it.
    if (controlLocks_ && !controlLock_) controlLock_ = controlLocks_->Lock(Inputs::PlayerControlLockFlags::Gameplay);
    releaseLeasesAtFrameEnd_ = false;
    SetCollidersEnabled(false);

    if (!ReadingViewTemplate) {
        if (worldInspectCloseButton_) worldInspectCloseButton_->Show(closeAction_);
        if (CloseButtonRoot) CloseButtonRoot->SetActive(true);
    } else {
        // The view is made at the first opening and reused by later ones.
        if (!readingView_.Get()) {
            Engine::GameObject& copy = ReadingViewTemplate->Instantiate(*GetGameObject().GetScene());
            readingView_ = copy.GetComponentInChildren<ReadableNoteView>(true);
        }
        const std::weak_ptr<void> alive = AliveToken();
        if (ReadableNoteView* view = readingView_.GetLive()) view->Show([this, alive] {
            if (!alive.expired()) Close();
        });
    }

    if (cursorLock_ && !cursorScope_) cursorScope_ = cursorLock_->UnlockCursorForUi();
    isReading_ = true;
    isClosing_ = false;
    Audio::GameAudio::Play("note_paper", self.Position(), 1.0f);
    // Must follow the capture of original_, because a zero duration places the note at the anchor
    // within this call.
    StartMove(true);
    return true;
}

void ReadableNote::Close() {
    // One close per reading: a second press during the move back does nothing.
    if (!isReading_ || isClosing_) return;
    if (signalBus_) signalBus_->Publish(std::make_shared<GameSignals::ReadableNoteClosedSignal>(this));
    HideControls();
    // Held to the end of this frame, so the key that closed the letter is not also read
    // as the menu key by controls that update after it.
    releaseLeasesAtFrameEnd_ = true;
    if (ReturnToOriginalPlace) {
        // Set before StartMove, since a zero duration runs EndMoveBack at once and that clears it.
        // Until then isReading_ stays true, so TryInteract refuses a note on its way back.
        isClosing_ = true;
        StartMove(false);
    } else {
        // Cleared before deactivating, so that OnDisable does not take this for an interrupted
        // reading and put the note back.
        isReading_ = false;
        GetGameObject().SetActive(false);
    }
}

void ReadableNote::Update() {
    // The press that closes the letter is taken, so the HUD does not also act on it.
    if (isReading_ && !isClosing_ && Engine::Input::TakeKeyDown(CloseKey)) Close();
}

void ReadableNote::LateUpdate() {
    // The move is tested first because isReading_ is also true on the way back, when the note must
    // not be pinned to the anchor.
    if (move_.Active) {
        AdvanceMove(Engine::Time::DeltaTime());
    } else if (isReading_) {
        // Stays before the camera as the player looks about.
        if (Engine::Transform* anchor = anchor_.GetLive()) Apply(ReadingPose(*anchor));
    }
    if (releaseLeasesAtFrameEnd_) ReleaseLeases();
}

// Position and rotation are world values, the scale a local one. The note is not made a child of
// the anchor, so this has to be worked out again each frame to follow it.
ReadableNote::Pose ReadableNote::ReadingPose(const Engine::Transform& anchor) const {
    Pose pose;
    pose.Position = anchor.TransformPoint(ReadLocalPosition);
    pose.Rotation = anchor.Rotation() * EulerZxy(ReadLocalEulerAngles);
    pose.Scale = ReadLocalScale;
    return pose;
}

ReadableNote::Pose ReadableNote::CurrentPose() const {
    const Engine::Transform& self = GetTransform();
    return Pose{self.Position(), self.Rotation(), self.LocalScale()};
}

void ReadableNote::Apply(const Pose& pose) {
    Engine::Transform& self = GetTransform();
    self.SetPositionAndRotation(pose.Position, pose.Rotation);
    self.SetLocalScale(pose.Scale);
}

void ReadableNote::StartMove(bool toReading) {
    // Starts from the present pose, so closing halfway through the opening turns back from there
    // without a jump.
    move_ = Move{true, toReading, CurrentPose(), 0.0f};
    AdvanceMove(0.0f);
}

void ReadableNote::AdvanceMove(float deltaTime) {
    move_.Time += deltaTime;
    // The target is worked out at each step, as the anchor may move meanwhile; the way back aims
    // at the recorded pose.
    Pose target = original_;
    if (move_.ToReading) {
        Engine::Transform* anchor = anchor_.GetLive();
        target = anchor ? ReadingPose(*anchor) : CurrentPose();
    }
    // The last step applies the target itself, not a blend, so no remainder is left.
    if (!(MoveDuration > 0.0f) || move_.Time >= MoveDuration) {
        Apply(target);
        move_.Active = false;
        // Arriving at the anchor leaves isReading_ set, and LateUpdate then holds the note there.
        if (!move_.ToReading) EndMoveBack();
        return;
    }
    // With MoveDuration 0.4 and Time 0.1 progress is 0.25, a quarter of the way from Start to the
    // target.
    const float progress = move_.Time / MoveDuration;
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    Pose pose;
    pose.Rotation = glm::slerp(move_.Start.Rotation, target.Rotation, progress);
    pose.Position = glm::mix(move_.Start.Position, target.Position, clamped);
    pose.Scale = glm::mix(move_.Start.Scale, target.Scale, clamped);
    Apply(pose);
}

void ReadableNote::EndMoveBack() {
    Engine::Transform& self = GetTransform();
    // If the parent was destroyed meanwhile, the reference reads null while originalParent_ is
    // still set, and the note keeps its current parent. A note that had no parent is given none
    // again.
    if (Engine::Transform* parent = originalParentRef_.GetLive(); parent || !originalParent_) self.SetParent(parent, true);
    // Comes after SetParent, as the recorded scale is local to that parent. It also finishes a
    // move that OnDisable broke off.
    Apply(original_);
    SetCollidersEnabled(true);
    move_.Active = false;
    isReading_ = false;
    isClosing_ = false;
}

void ReadableNote::SetCollidersEnabled(bool enabled) {
    for (const auto& ref : noteColliders_) {
        if (Engine::Collider* collider = ref.GetLive()) collider->SetEnabled(enabled);
    }
}

// May run again with both leases empty, as when OnDisable follows a normal close; the reset lets
// the next Open take new ones.
void ReadableNote::ReleaseLeases() {
    releaseLeasesAtFrameEnd_ = false;
    for (Engine::Lease* lease : {&controlLock_, &cursorScope_}) {
        if (*lease) (*lease)->Dispose();
        lease->reset();
    }
}

// Hides each kind of control without asking which one Open showed, and OnDisable calls it again
// after a close.
void ReadableNote::HideControls() {
    if (worldInspectCloseButton_) worldInspectCloseButton_->Hide(closeAction_);
    if (CloseButtonRoot) CloseButtonRoot->SetActive(false);
    if (ReadableNoteView* view = readingView_.GetLive()) view->Hide();
}

void ReadableNote::SubscribeCloseButton() {
    if (!CloseButtonRoot && CloseButton) CloseButtonRoot = &CloseButton->GetGameObject();
    // One subscription lasts over several openings until OnDisable drops it; adding another each
    // time would call Close repeatedly for one click.
    if (closeButtonClick_.IsActive() || !CloseButton) return;
    closeButtonClick_ = CloseButton->OnClick().Add([this] { Close(); });
}

void ReadableNote::UnsubscribeCloseButton() { closeButtonClick_.Reset(); }

void ReadableNote::OnDisable() {
    UnsubscribeCloseButton();
    ReleaseLeases();
    HideControls();
    if (isReading_) {
        // Put away mid-reading: back in its place and readable again, without the signal.
        move_.Active = false;
        EndMoveBack();
    }
}

void ReadableNote::OnDestroy() {
    // The view was made for this note alone, so it goes with it.
    if (ReadableNoteView* view = readingView_.Get()) Engine::Destroy(view->GetGameObject());
}

} // namespace Runtime::Interactable::Readable
