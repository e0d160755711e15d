#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepState.h"

namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct QuestProgressSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Save { class ISaveRequestService; }

namespace Infrastructure::Services::Quests {

// Owns the run-time progress of every configured quest: starts quests, counts progress
// on the current step, moves from step to step, raises the quest and step events and
// mirrors every change into the save's quest-progress list, asking for a checkpoint.
class QuestController : public Engine::Behaviour {
public:
    // One per configured quest.
    struct QuestProgress {
        const QuestConfig* Quest = nullptr;
        // -1 before the first step; the step count once completed.
        int CurrentStepIndex = -1;
        int CurrentStepProgress = 0;
        bool IsStarted = false;
        bool IsCompleted = false;

        bool HasActiveStep() const;
        const QuestStepConfig* CurrentStep() const;
    };

    QuestController();
    ~QuestController() override;

    // Set by the scene builder, in order; entries may be empty.
    std::vector<std::shared_ptr<const QuestConfig>> Quests;

    Engine::Event<const QuestConfig&> QuestStarted;
    Engine::Event<const QuestConfig&, const QuestStepConfig&, int> StepStarted;
    Engine::Event<const QuestConfig&, const QuestStepConfig&, int, int> StepProgressChanged;
    Engine::Event<const QuestConfig&, const QuestStepConfig&, int> StepCompleted;
    Engine::Event<const QuestConfig&> QuestCompleted;

    void Construct(PlayerSaves::IPlayerSaveService* playerSaveService, Save::ISaveRequestService* saveRequests);
    void Start() override;

    // Queries; the first use of any of them initialises the controller.
    const QuestConfig* CurrentQuest();
    const QuestStepConfig* CurrentStep();
    std::string CurrentQuestId();
    int GetCurrentStepProgress();
    QuestStepState GetState(const QuestConfig* quest, const QuestStepConfig* step);
    bool IsCurrentStep(const QuestConfig* quest, const QuestStepConfig* step);
    int GetStepProgress(const QuestConfig* quest, const QuestStepConfig* step);
    bool WillStepComplete(const QuestConfig* quest, const QuestStepConfig* step, int amount);
    bool IsQuestStarted(const QuestConfig* quest);
    bool IsQuestCompleted(const QuestConfig* quest);

    // Commands; refusals return false and change nothing.
    bool StartQuest(const QuestConfig* quest);
    bool StartQuest(const std::string& questId);
    bool SetStep(const QuestConfig* quest, const QuestStepConfig* step, int progress);
    bool AddStepProgress(const QuestConfig* quest, const QuestStepConfig* step, int amount);

    // Runs initialisation now when it has not run yet (scene code may query first).
    void EnsureInitialized();

private:
    QuestProgress* Find(const QuestConfig* quest);
    QuestProgress* Find(const std::string& questId);
    QuestProgress* FindFirstActive();
    void RestoreFromSave();
    void Restore(QuestProgress& record, PlayerSaves::QuestProgressSaveData& saved);
    void MoveToNextStep(QuestProgress& record);
    void CompleteCurrentStep(QuestProgress& record);
    void CompleteRestoredFullSteps();
    void SaveRecord(const QuestProgress& record);
    Engine::Routine RequestMigrationCheckpoint();

    std::vector<QuestProgress> records_; // filled once, in configured order; never resized after
    PlayerSaves::IPlayerSaveService* playerSaveService_ = nullptr;
    Save::ISaveRequestService* saveRequests_ = nullptr;
    bool isInitialized_ = false;
    bool hasPendingSaveMigration_ = false;
};

} // namespace Infrastructure::Services::Quests
