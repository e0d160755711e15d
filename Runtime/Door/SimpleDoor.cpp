/*
 * Opens and closes a door without health, by player toggle, direct call or restored save. SetOpen
 * flips the state, starts the turn that Update then advances, and notifies listeners; RestoreSave
 * skips the turn and snaps the leaf into place. Both first make sure the rotations are recorded,
 * so they also work before Awake.
 */
#include "Runtime/Door/SimpleDoor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Door/DoorVisual.h"
#include "Runtime/GameSignals/SimpleDoorOpenStateChangedSignal.h"

namespace Runtime::Doors {

void SimpleDoor::Construct(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) { signalBus_ = signalBus; }

void SimpleDoor::Awake() {
    // A negative or non-finite duration becomes 0, which makes the door snap instead of turn.
    if (!std::isfinite(openDuration) || openDuration < 0.0f) openDuration = 0.0f;
    EnsureRotations();
}

void SimpleDoor::Update() {
    if (turn_.IsRunning()) turn_.Advance(Engine::Time::DeltaTime());
}

Engine::Transform& SimpleDoor::Visual() {
    if (!visual_) visual_ = &LookUpDoorVisual(GetTransform(), doorVisual);
    return *visual_;
}

void SimpleDoor::EnsureRotations() {
    // Runs once: reading the rotation again after the door has opened would record the open pose
    // as closed.
    if (isInitialized_) return;
    isInitialized_ = true;
    closedLocalRotation_ = Visual().LocalRotation();
    openLocalRotation_ = DoorOpenRotation(closedLocalRotation_, openLocalEulerAngles);
}

bool SimpleDoor::TryInteract(Player::Interactor& /*interactor*/) {
    Toggle();
    return true;
}

void SimpleDoor::Toggle() { SetOpen(!isOpen_); }

void SimpleDoor::SetOpen(bool isOpen) {
    // isOpen_ holds the state being turned to, so a repeated request in mid-turn does nothing,
    // while the opposite one reverses the leaf from where it stands.
    if (isOpen_ == isOpen) return;
    EnsureRotations();
    isOpen_ = isOpen;
    Audio::GameAudio::Play(isOpen ? "door_open" : "door_close", GetTransform().Position(), 1.0f);
    turn_.Start(Visual(), isOpen ? openLocalRotation_ : closedLocalRotation_, openDuration);
    Notify();
}

void SimpleDoor::Notify() {
    // Direct subscribers hear of the change before the bus does.
    OpenStateChanged.Raise(*this, isOpen_);
    if (signalBus_) {
        signalBus_->Publish(std::make_shared<GameSignals::SimpleDoorOpenStateChangedSignal>(this, isOpen_));
    }
}

Infrastructure::Services::PlayerSaves::SimpleDoorSaveData SimpleDoor::CaptureSave(const std::string& objectId) const {
    Infrastructure::Services::PlayerSaves::SimpleDoorSaveData data;
    data.ObjectId = objectId;
    data.IsOpen = isOpen_;
    return data;
}

void SimpleDoor::RestoreSave(const Infrastructure::Services::PlayerSaves::SimpleDoorSaveData* saveData) {
    EnsureRotations();
    isOpen_ = saveData && saveData->IsOpen;
    // Stopped first, or a running turn would move the leaf off the restored pose on the next
    // Update.
    turn_.Stop();
    Visual().SetLocalRotation(isOpen_ ? openLocalRotation_ : closedLocalRotation_);
    Notify();
}

} // namespace Runtime::Doors
