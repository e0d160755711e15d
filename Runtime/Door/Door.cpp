/*
 * Runs a door's open state, health and game-over trigger, and hands the leaf's motion to turn_.
 * Awake has to come first, since it records the closed rotation that later turns and restores rely
 * on. Fatal damage flows from ApplyDamage through Break to EndRun; isBroken_ and isGameOver_ then
 * block player toggles and regeneration. RestoreAfterSecondChance clears both flags, reusing
 * RestoreSave with a record it builds itself.
 */
#include "Runtime/Door/Door.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Door/DoorVisual.h"
#include "Runtime/GameOver/IGameOverService.h"

namespace Runtime::Doors {

namespace {

// An infinity would pass std::max and a NaN would pass std::clamp, so both are swapped for the
// fallback before clamping.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

void Door::Construct(GameOver::IGameOverService& gameOverService) { gameOverService_ = &gameOverService; }

void Door::ClampTunables() {
    openDuration = std::max(0.0f, Finite(openDuration, 0.0f));
    maxHealth = std::max(1.0f, Finite(maxHealth, 1.0f));
    regenerationDelay = std::max(0.0f, Finite(regenerationDelay, 0.0f));
    regenerationPerSecond = std::max(0.0f, Finite(regenerationPerSecond, 0.0f));
}

void Door::ResolveVisual() { visual_ = &LookUpDoorVisual(GetTransform(), doorVisual); }

void Door::SetUpRotations() {
    // The pose the leaf has on waking counts as closed, so this must run before any turn moves it.
    closedLocalRotation_ = Visual().LocalRotation();
    openLocalRotation_ = DoorOpenRotation(closedLocalRotation_, openLocalEulerAngles);
}

Engine::Transform& Door::Visual() const { return visual_ ? *visual_ : GetTransform(); }

void Door::Awake() {
    ClampTunables();
    ResolveVisual();
    SetUpRotations();
    currentHealth_ = maxHealth;
    stateChanged_.Raise();
}

void Door::Update() {
    // Advanced ahead of the early returns below, so a broken door still swings open after the run
    // has ended.
    if (turn_.IsRunning()) turn_.Advance(Engine::Time::DeltaTime());

    if (isGameOver_ || isBroken_ || regenerationPerSecond <= 0.0f) return;
    if (currentHealth_ <= 0.0f || currentHealth_ >= maxHealth) return;
    // With a delay of 3, a hit at second 10 holds regeneration back until second 13, and each new
    // hit restarts the wait.
    if (Engine::Time::TimeSinceStartup() - lastDamageTime_ < regenerationDelay) return;
    const float next = std::min(maxHealth, currentHealth_ + regenerationPerSecond * Engine::Time::DeltaTime());
    // A negligible step, such as one from a zero frame time, raises no event.
    if (std::fabs(next - currentHealth_) <= 1e-6f) return;
    currentHealth_ = next;
    stateChanged_.Raise();
}

void Door::EnemyEntered() { EndRun(); }

void Door::EndRun() {
    if (isGameOver_) return;
    // Set before the call, so a nested EndRun returns early and the game over is triggered once.
    isGameOver_ = true;
    gameOverService_->TriggerGameOver();
}

void Door::ApplyDamage(float damage) {
    // Written as a negated comparison so that NaN is refused along with zero and negative damage.
    if (!(damage > 0.0f) || isBroken_) return;
    lastDamageTime_ = Engine::Time::TimeSinceStartup();
    currentHealth_ = std::max(0.0f, currentHealth_ - damage);
    // A fatal hit is announced here with health 0 while isBroken_ is still false, then again from
    // Break.
    stateChanged_.Raise();
    if (currentHealth_ <= 0.0f) Break();
}

void Door::Break() {
    Audio::GameAudio::Play("door_break", GetTransform().Position(), 1.0f);
    // The fields are set directly because SetOpen would return early on a door already open, and
    // would play the opening sound.
    isOpen_ = true;
    isBroken_ = true;
    turn_.Start(Visual(), openLocalRotation_, openDuration);
    stateChanged_.Raise();
    EndRun();
}

bool Door::TryInteract(Player::Interactor& /*interactor*/) {
    // A broken door, or one whose run has ended, refuses so the player hears why.
    if (isBroken_ || isGameOver_) return false;
    SetOpen(!isOpen_);
    return true;
}

void Door::Toggle() {
    if (isBroken_ || isGameOver_) return;
    SetOpen(!isOpen_);
}

void Door::SetOpen(bool isOpen) {
    if (isBroken_ || isOpen_ == isOpen) return;
    isOpen_ = isOpen;
    Audio::GameAudio::Play(isOpen ? "door_open" : "door_close", GetTransform().Position(), 1.0f);
    turn_.Start(Visual(), isOpen ? openLocalRotation_ : closedLocalRotation_, openDuration);
    stateChanged_.Raise();
}

Infrastructure::Services::PlayerSaves::DoorSaveData Door::CaptureSave() const {
    Infrastructure::Services::PlayerSaves::DoorSaveData data;
    data.HasState = true;
    data.IsOpen = isOpen_;
    data.IsBroken = isBroken_;
    data.CurrentHealth = currentHealth_;
    return data;
}

void Door::RestoreSave(const Infrastructure::Services::PlayerSaves::DoorSaveData* saveData) {
    if (!saveData || !saveData->HasState) return;
    ResolveVisual();
    isBroken_ = saveData->IsBroken;
    // Broken implies open, whatever the record's own open flag says.
    isOpen_ = saveData->IsOpen || saveData->IsBroken;
    const float health = Finite(saveData->CurrentHealth, maxHealth);
    // A saved 15 against a maximum of 10 restores as 10; a non-finite value restores as full
    // health.
    currentHealth_ = std::clamp(health, 0.0f, maxHealth);
    lastDamageTime_ = Engine::Time::TimeSinceStartup();
    // A turn left running would overwrite the restored rotation on the next Update.
    turn_.Stop();
    Visual().SetLocalRotation(isOpen_ ? openLocalRotation_ : closedLocalRotation_);
    stateChanged_.Raise();
}

void Door::RestoreAfterSecondChance() {
    // RestoreSave leaves this flag alone, so it is cleared here, before listeners are notified.
    isGameOver_ = false;
    Infrastructure::Services::PlayerSaves::DoorSaveData whole;
    whole.HasState = true;
    whole.IsOpen = isOpen_;
    whole.IsBroken = false;
    whole.CurrentHealth = maxHealth;
    // A broken door stood open; it stays open, now whole.
    RestoreSave(&whole);
}

} // namespace Runtime::Doors
