/*
 * Adds quest progress when a collider enters the trigger and the inventory reached through its
 * interactor holds enough of the required item. OnTriggerEnter tests the quest references and step
 * first and the inventory last, and changes nothing unless every test passes. The items are only
 * looked for, not taken.
 */
#include "Runtime/Quests/QuestInventoryStepTrigger.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestIds.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"

namespace Runtime::Quests {

using Infrastructure::Services::Quests::QuestController;

void QuestInventoryStepTrigger::Construct(QuestController* questController) { questController_ = questController; }

void QuestInventoryStepTrigger::Awake() {
    // Both amounts are raised to at least 1, so 0 or -2 becomes 1.
    ProgressAmount = std::max(1, ProgressAmount);
    RequiredAmount = std::max(1, RequiredAmount);
    if (!RequiredItem) Engine::Log::Error("QuestInventoryStepTrigger " + Describe() + " has no required item; it counts nothing.");
}

bool QuestInventoryStepTrigger::IsAllowed(const Engine::Collider* other) const {
    if (other == nullptr) return false;
    if (Infrastructure::Services::Quests::IsBlank(RequiredTag)) return true;
    const Engine::GameObject& object = other->GetGameObject();
    // The root's tag counts too, so an untagged child collider under a tagged player still passes.
    return object.CompareTag(RequiredTag) || object.GetTransform().Root().GetGameObject().CompareTag(RequiredTag);
}

void QuestInventoryStepTrigger::OnTriggerEnter(Engine::Collider& other) {
    QuestController* controller = questController_.GetLive();
    if (!controller || !Quest || !Step || !RequiredItem) return;
    if (CompleteOnce && hasTriggered_) return;
    if (OnlyWhenStepActive && !controller->IsCurrentStep(Quest.get(), Step.get())) return;
    if (!IsAllowed(&other)) return;
    // Searches up through the parents, as the entering collider may sit below the object that has
    // the interactor.
    const auto* interactor = other.GetGameObject().GetComponentInParent<Player::Interactor>();
    Inventory::Inventory* inventory = interactor ? interactor->Inventory() : nullptr;
    if (!inventory || !inventory->HasItem(RequiredItem.get(), RequiredAmount)) return;
    // Set only when the progress was accepted, so after a refusal a later entry can try again.
    // With CompleteOnce off it stays false, and HasTriggered reports false even after counting.
    if (controller->AddStepProgress(Quest.get(), Step.get(), ProgressAmount)) hasTriggered_ = CompleteOnce;
}

} // namespace Runtime::Quests
