/*
 * Takes a scene object away once its configured quest is completed, by deactivating or destroying
 * it. Construct, OnEnable and Start all lead to Subscribe, so the subscription does not depend on
 * which comes first. Start also checks for a quest that is already complete, and OnDisable and
 * OnDestroy drop the subscription.
 */
#include "Infrastructure/Services/Quests/QuestLifecycleObject.h"

#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/Quests/QuestController.h"

namespace Infrastructure::Services::Quests {

void QuestLifecycleObject::Construct(QuestController* questController) {
    questController_ = questController;
    Subscribe();
}


void QuestLifecycleObject::OnEnable() { Subscribe(); }

void QuestLifecycleObject::Start() {
    Subscribe();
    ApplyState();
}

void QuestLifecycleObject::OnDisable() { Unsubscribe(); }

void QuestLifecycleObject::OnDestroy() { Unsubscribe(); }

void QuestLifecycleObject::Subscribe() {
    QuestController* controller = questController_.Get();
    // Stops repeated calls for the same controller, so the handler is registered once although
    // three methods subscribe.
    if (controller == nullptr || subscribedTo_.Get() == controller) return;
    Unsubscribe();
    questCompleted_ = controller->QuestCompleted.Add([this](const QuestConfig& completed) {
        if (SameQuest(&completed, Quest.get())) ApplyState();
    });
    subscribedTo_ = controller;
}

void QuestLifecycleObject::Unsubscribe() {
    questCompleted_.Reset();
    subscribedTo_.Reset();
}

void QuestLifecycleObject::ApplyState() {
    QuestController* controller = questController_.Get();
    if (!HideWhenQuestCompleted || controller == nullptr || !Quest) return;
    if (!controller->IsQuestCompleted(Quest.get())) return;
    if (DestroyInsteadOfDisable) {
        Engine::Destroy(GetGameObject());
    } else {
        GetGameObject().SetActive(false);
    }
}

} // namespace Infrastructure::Services::Quests
