/*
 * Turns each frame's input into calls on the interactor and inventory. Update checks the
 * dependencies, applies the slot choice, then either drops all interaction state because of a lock
 * or runs hover, world taps and the two press actions in that order. A touch press stores its
 * target in pressedWorldTarget_; the release completes it as a tap, unless the press was held long
 * enough to become an inspection. Everything that abandons a press goes through
 * ClearPressedWorldTarget, which keeps hover enter and exit calls paired.
 */
#include "Runtime/Player/PlayerInteract.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"
#include "Engine/DI/Container.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Runtime/Interactable/Base/IHoverable.h"
#include "Runtime/Inventory/Inventory.h"

namespace Runtime::Player {

namespace Inputs = Infrastructure::Services::Inputs;

namespace {
const char* Presence(bool present) { return present ? "True" : "False"; }
} // namespace

void PlayerInteract::Construct(Inputs::IInput* input, Inputs::IPlayerControlLockService* controlLocks,
                               Inputs::IWorldTapInput* worldTapInput) {
    input_ = input;
    controlLocks_ = controlLocks;
    worldTapInput_ = worldTapInput;
}

// References assigned beforehand win over the lookup on this object. The weak refs are filled only
// here.
void PlayerInteract::Awake() {
    if (!inventory) inventory = GetComponent<Inventory::Inventory>();
    if (!interactor) interactor = GetComponent<Runtime::Player::Interactor>();
    inventoryRef_ = inventory;
    interactorRef_ = interactor;
}

Runtime::Player::Interactor* PlayerInteract::Interactor() const {
    // The raw field is used only while the weak ref holds nothing, as when the field was assigned
    // after Awake. Otherwise the live check decides, so a destroyed interactor reads as null.
    return interactorRef_.Get() || !interactor ? interactorRef_.GetLive() : interactor;
}

bool PlayerInteract::HasDependencies() {
    Inventory::Inventory* items = inventoryRef_.Get() || !inventory ? inventoryRef_.GetLive() : inventory;
    const bool ok = input_ && controlLocks_ && items && Interactor();
    // The flag is never reset, so a lasting gap is logged once and not every frame.
    if (!ok && !missingDependenciesLogged_) {
        missingDependenciesLogged_ = true;
        Engine::Log::Error(std::string("PlayerInteract is missing dependencies. ") + "Input: " +
                           Presence(input_ != nullptr) + ", ControlLocks: " + Presence(controlLocks_ != nullptr) +
                           ", " + "Inventory: " + Presence(items != nullptr) + ", Interactor: " +
                           Presence(Interactor() != nullptr));
    }
    return ok;
}

void PlayerInteract::Update() {
    if (!HasDependencies()) return;
    Inventory::Inventory& items = inventoryRef_.GetLive() ? *inventoryRef_.GetLive() : *inventory;
    Runtime::Player::Interactor& player = *Interactor();

    // Runs before the interaction lock check, so slots can still change while only interaction is
    // locked, and a use press in the same frame acts on the newly selected slot.
    if (!controlLocks_->IsInventoryLocked() && input_->HasSelectedInventorySlot()) {
        items.SelectSlot(input_->SelectedInventorySlot());
    }

    // Pending taps and actions are thrown away under the lock, so they do not fire once it lifts.
    if (controlLocks_->IsInteractionLocked()) {
        if (auto* resettable = dynamic_cast<Inputs::IResettableInput*>(worldTapInput_)) resettable->ResetInput();
        if (auto* mobile = dynamic_cast<Inputs::MobileInput*>(input_)) mobile->ClearGameplayActions();
        ClearPressedWorldTarget();
        player.ClearHover();
        return;
    }

    const double now = Engine::Time::UnscaledTime();
    // The look hover pauses during an inspection, which sends its own hover calls. With the
    // default 0.05 interval, a refresh at 10.00 allows the next at 10.05.
    if (!isShowingHeldWorldTarget_ && now >= nextHoverRefreshTime_) {
        nextHoverRefreshTime_ = now + hoverRefreshInterval;
        player.UpdateHover();
    }

    HandleWorldTaps(now);

    if (input_->IsEPressed()) player.TryInteract();
    if (input_->IsLeftMouseButtonPressed()) player.TryUseSelectedItem();
}

void PlayerInteract::HandleWorldTaps(double now) {
    if (!worldTapInput_) return;
    Runtime::Player::Interactor& player = *Interactor();

    // Cancel, press, release is the required order: a cancel cannot wipe a press consumed in the
    // same frame, and a quick press and release within one frame still complete a tap.
    if (worldTapInput_->TryConsumeWorldCancel()) ClearPressedWorldTarget();

    glm::vec2 position(0.0f);
    if (worldTapInput_->TryConsumeWorldPress(position)) {
        if (isShowingHeldWorldTarget_) ClearPressedWorldTarget();
        // A press that finds no target leaves the flag false, so its release is ignored and no
        // hold begins.
        hasPressedWorldTarget_ = player.TryGetWorldInteractionTargetAtScreenPosition(position, pressedWorldTarget_);
        isShowingHeldWorldTarget_ = false;
        worldPressStartedAt_ = now;
    }

    if (worldTapInput_->TryConsumeWorldRelease(position)) {
        if (!hasPressedWorldTarget_) return;
        if (isShowingHeldWorldTarget_) {
            // A long press only inspects.
            ClearPressedWorldTarget();
            return;
        }
        // Copied because clearing resets the member, and cleared first so that no press is pending
        // while the tap runs.
        const Runtime::Player::Interactor::WorldInteractionTarget target = pressedWorldTarget_;
        ClearPressedWorldTarget();
        player.TryCompleteWorldTap(position, target);
        return;
    }

    UpdateHeldWorldTarget(now);
}

void PlayerInteract::UpdateHeldWorldTarget(double now) {
    if (!hasPressedWorldTarget_) return;
    Interactable::Base::IHoverable* hoverable = pressedWorldTarget_.Hoverable();
    // With the default hold of 0.45, a press at 10.00 turns into an inspection on the first frame
    // at or after 10.45. A target without a hoverable never does, so even its long press ends as a
    // tap.
    if (!hoverable || now - worldPressStartedAt_ < mobileInspectionHoldDuration) return;
    Runtime::Player::Interactor& player = *Interactor();
    if (!isShowingHeldWorldTarget_) {
        // The look hover ends before the held one begins, so the two do not overlap.
        player.ClearHover();
        isShowingHeldWorldTarget_ = true;
        hoverable->OnHoverEnter(player);
    } else {
        hoverable->OnHoverStay(player);
    }
}

void PlayerInteract::ClearPressedWorldTarget() {
    // The exit is sent only if an inspection had started, and before the target is reset. The
    // zeroed refresh time lets the look hover resume on the next unlocked Update.
    if (isShowingHeldWorldTarget_) {
        Runtime::Player::Interactor* player = Interactor();
        if (auto* hoverable = pressedWorldTarget_.Hoverable(); hoverable && player) hoverable->OnHoverExit(*player);
    }
    nextHoverRefreshTime_ = 0.0;
    hasPressedWorldTarget_ = false;
    isShowingHeldWorldTarget_ = false;
    pressedWorldTarget_ = Runtime::Player::Interactor::WorldInteractionTarget();
}

// Used on disable, focus loss and pause, when the matching release may never arrive.
void PlayerInteract::ResetTouchState() {
    if (auto* resettable = dynamic_cast<Inputs::IResettableInput*>(worldTapInput_)) resettable->ResetInput();
    ClearPressedWorldTarget();
    if (Runtime::Player::Interactor* player = Interactor()) player->ClearHover();
}

void PlayerInteract::OnDisable() { ResetTouchState(); }

void PlayerInteract::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ResetTouchState();
}

void PlayerInteract::OnApplicationPause(bool paused) {
    if (paused) ResetTouchState();
}

} // namespace Runtime::Player
