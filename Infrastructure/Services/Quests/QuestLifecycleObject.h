#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Infrastructure::Services::Quests {

class QuestController;

// Deactivates or destroys its object once its quest is completed: props and markers that
// belong to a finished quest. An object whose quest was completed in the loaded save
// disappears when the scene starts.
class QuestLifecycleObject : public Engine::Behaviour {
public:
    std::shared_ptr<const QuestConfig> Quest;
    bool HideWhenQuestCompleted = true;
    bool DestroyInsteadOfDisable = false;

    void Construct(QuestController* questController);
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ApplyState();

    Engine::WeakRef<QuestController> questController_;
    Engine::WeakRef<QuestController> subscribedTo_;
    Engine::Subscription questCompleted_;
};

} // namespace Infrastructure::Services::Quests
