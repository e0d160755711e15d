/*
 * Decides whether the hotbar is unlocked and moves its canvas group towards that state. Evaluate
 * sets the flag from the inventory or the quest step, and Apply carries it over to the group.
 * Inventory changes trigger an evaluation at once, while Update also polls, which is how a
 * completed quest step is noticed.
 */
#include "Runtime/UI/Windows/InventoryHudReveal.h"

#include <algorithm>

#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Inventory/Inventory.h"

namespace Runtime::UI::Windows {

void InventoryHudReveal::Construct(::Runtime::Inventory::Inventory* inventory,
                                   Infrastructure::Services::Quests::QuestController* quests) {
    // Ends the subscription to the previous inventory, also when the new one is null.
    slotChanged_.Reset();
    inventory_ = inventory;
    quests_ = quests;
    if (inventory_) {
        slotChanged_ = inventory_->OnSlotChanged.Add([this](int, const ::Runtime::Inventory::InventorySlot&) { Evaluate(); });
    }
    Evaluate();
    // Jumps to the final opacity, so a hotbar that is already unlocked does not fade in.
    Apply(false);
}

void InventoryHudReveal::OnEnable() {
    Evaluate();
    Apply(false);
}

void InventoryHudReveal::Update() {
    Evaluate();
    Apply(true);
}

void InventoryHudReveal::OnDestroy() { slotChanged_.Reset(); }

void InventoryHudReveal::Evaluate() {
    // Keeps the unlock for good: losing the last item later does not hide the hotbar.
    if (isUnlocked_) return;
    if (inventory_ && inventory_->HasAnyItems()) {
        isUnlocked_ = true;
        return;
    }
    isUnlocked_ = quests_ && tutorial && takePlantsStep &&
                  quests_->GetState(tutorial.get(), takePlantsStep.get()) ==
                      Infrastructure::Services::Quests::QuestStepState::Completed;
}

void InventoryHudReveal::Apply(bool animate) {
    Engine::UI::CanvasGroup* group = hotbar.Get();
    if (!group) return;
    const float target = isUnlocked_ ? 1.0f : 0.0f;
    if (!animate) {
        group->SetAlpha(target);
    } else {
        const float step = FadeSpeed * Engine::Time::UnscaledDeltaTime();
        const float alpha = group->Alpha();
        // The clamp stops at the target: with a 0.02 second frame the step is 0.06, so 0.97
        // becomes 1 and not 1.03.
        group->SetAlpha(alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step));
    }
    // Follows the flag and not the opacity, so the hotbar takes clicks from the start of its fade.
    group->SetInteractable(isUnlocked_);
    group->SetBlocksRaycasts(isUnlocked_);
}

} // namespace Runtime::UI::Windows
