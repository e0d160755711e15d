/*
 * Passes progress for one configured quest step to the controller, either on a direct call or when
 * an allowed collider enters the trigger. AddProgress and SetProgress set hasTriggered_ only when
 * the controller accepts the change, and OnTriggerEnter reads that flag to ignore later contacts.
 */
#include "Infrastructure/Services/Quests/QuestStepTrigger.h"

#include <algorithm>

#include "Engine/Physics/Collider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestIds.h"

namespace Infrastructure::Services::Quests {

void QuestStepTrigger::Construct(Quests::QuestController* questController) {
    // A null argument keeps the controller assigned earlier.
    if (questController != nullptr) QuestController = questController;
}


void QuestStepTrigger::AddProgress() {
    Quests::QuestController* controller = QuestController.Get();
    if (controller == nullptr || !Quest || !Step) return;
    if (controller->AddStepProgress(Quest.get(), Step.get(), std::max(1, ProgressAmount))) hasTriggered_ = true;
}

void QuestStepTrigger::SetProgress(int progress) {
    Quests::QuestController* controller = QuestController.Get();
    if (controller == nullptr || !Quest || !Step) return;
    if (controller->SetStep(Quest.get(), Step.get(), progress)) hasTriggered_ = true;
}

void QuestStepTrigger::OnTriggerEnter(Engine::Collider& other) {
    // An accepted direct call to AddProgress or SetProgress sets the flag too and so ends contact
    // counting, while a refused one leaves the next contact free to try again.
    if (!CompleteOnTriggerEnter || hasTriggered_ || !IsAllowed(&other)) return;
    AddProgress();
}

bool QuestStepTrigger::IsAllowed(const Engine::Collider* other) const {
    if (other == nullptr) return false;
    if (IsBlank(RequiredTag)) return true;
    const Engine::GameObject& object = other->GetGameObject();
    if (object.CompareTag(RequiredTag)) return true;
    return object.GetTransform().Root().GetGameObject().CompareTag(RequiredTag);
}

} // namespace Infrastructure::Services::Quests
