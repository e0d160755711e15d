/*
 * Runs the configured quests through their steps and mirrors progress into the save.
 * EnsureInitialized builds one record per distinct id and restores it; Start then finishes
 * restored full steps and starts automatic quests. Progress enters through AddStepProgress or
 * SetStep, passes to CompleteCurrentStep once the requirement is met, and MoveToNextStep opens the
 * next non-empty step or completes the quest. Handlers may call back into the controller, so code
 * that could advance a step after an event first checks that the index has not moved.
 */
#include "Infrastructure/Services/Quests/QuestController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Engine/Core/Log.h"

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/QuestProgressSaveData.h"
#include "Infrastructure/Services/Quests/QuestIds.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"

namespace Infrastructure::Services::Quests {

using PlayerSaves::QuestProgressSaveData;

namespace {

// Clamps before narrowing, so a sum past the int range lands on the nearest limit: 2147483647 + 5
// gives 2147483647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Index of the first step entry at or after index that is not empty; the count when none.
// Assets are clamped to at least 1 when loaded; steps made in code may not be.
int RequiredOf(const QuestStepConfig& step) { return std::max(1, step.RequiredProgress); }

// Handlers of the quest events are other features; one that throws is logged and the rest
// still hear the event, as on the signal bus.
auto LogHandlerError(const char* eventName) {
    // Captures only the pointer, so eventName must outlive the returned handler; the callers pass
    // string literals.
    return [eventName](const std::exception& error) {
        Engine::Log::Exception(error, std::string("QuestController.") + eventName + " handler");
    };
}

// With entries [A, null, B], index 1 gives 2. With [A, null] it also gives 2, which is the count
// and so means no step is left. A negative index comes back unchanged.
int SkipEmpty(const QuestConfig& quest, int index) {
    while (index >= 0 && index < quest.StepCount() && quest.StepAt(index) == nullptr) ++index;
    return index;
}

} // namespace

// Index -1 (no step yet) and StepCount() (past the last step) both fail the range test, so the
// index alone tells whether a step is active.
bool QuestController::QuestProgress::HasActiveStep() const {
    return Quest != nullptr && CurrentStepIndex >= 0 && CurrentStepIndex < Quest->StepCount();
}

const QuestStepConfig* QuestController::QuestProgress::CurrentStep() const {
    return HasActiveStep() ? Quest->StepAt(CurrentStepIndex) : nullptr;
}

QuestController::QuestController() = default;
QuestController::~QuestController() = default;

// Must run before Start and before the first query, because the save is read only once, during
// initialisation. Either service may be null: without the first, progress stays in memory; without
// the second, no checkpoint is requested.
void QuestController::Construct(PlayerSaves::IPlayerSaveService* playerSaveService,
                                Save::ISaveRequestService* saveRequests) {
    playerSaveService_ = playerSaveService;
    saveRequests_ = saveRequests;
}


// ---- Initialisation and restore ----

void QuestController::EnsureInitialized() {
    // Queries may arrive before Start, so whichever call comes first does the setup. The lookup by
    // id used below does not initialise; the one by QuestConfig does and would recurse here.
    if (isInitialized_) return;
    records_.clear();
    // The list is not changed after setup, so references to records stay valid while event
    // handlers run.
    records_.reserve(Quests.size());
    for (const auto& quest : Quests) {
        if (!quest) continue;
        const std::string id = quest->RuntimeId();
        if (IsBlank(id) || Find(id) != nullptr) continue; // the first quest with an id wins
        QuestProgress record;
        record.Quest = quest.get();
        records_.push_back(record);
    }
    RestoreFromSave();
    isInitialized_ = true;
}

void QuestController::RestoreFromSave() {
    if (playerSaveService_ == nullptr) return;
    for (auto& record : records_) {
        const QuestConfig& quest = *record.Quest;
        const std::string id = quest.RuntimeId();
        QuestProgressSaveData* saved = playerSaveService_->TryGetQuestProgress(id);
        // Older ids are tried only when the current id has no record, in list order, and the first
        // hit wins.
        if (saved == nullptr) {
            for (const auto& previous : quest.PreviousSaveIds) {
                if (IsBlank(previous) || previous == id) continue;
                saved = playerSaveService_->TryGetQuestProgress(previous);
                if (saved != nullptr) break;
            }
            if (saved == nullptr) continue;
            // Renames the found record to the current id; the flag makes Start schedule a
            // checkpoint for the change.
            saved->QuestId = id;
            saved->QuestName = quest.AssetName();
            hasPendingSaveMigration_ = true;
        }
        Restore(record, *saved);
    }
}

void QuestController::Restore(QuestProgress& record, QuestProgressSaveData& saved) {
    const QuestConfig& quest = *record.Quest;
    record.IsStarted = saved.IsStarted;
    record.IsCompleted = saved.IsCompleted;
    record.CurrentStepProgress = 0;
    if (record.IsCompleted) {
        // One past the last step, so no step is active and GetState reports the quest's steps as
        // completed.
        record.CurrentStepIndex = quest.StepCount();
        return;
    }
    if (!record.IsStarted || quest.StepCount() == 0) {
        record.CurrentStepIndex = -1;
        return;
    }

    const std::string savedStepId = saved.CurrentStepId.value_or(std::string());
    int index = -1;
    for (int i = 0; i < quest.StepCount(); ++i) {
        const QuestStepConfig* step = quest.StepAt(i);
        if (step != nullptr && !IsBlank(savedStepId) &&
            (step->RuntimeId() == savedStepId || step->HasPreviousSaveId(savedStepId))) {
            index = i;
            break;
        }
    }
    // Without a saved id the index decides, clamped to the list: index 7 of 3 steps gives 2. A
    // saved id that matches no step gives 0, whatever the saved index was.
    if (index < 0) index = IsBlank(savedStepId) ? std::clamp(saved.CurrentStepIndex, 0, quest.StepCount() - 1) : 0;
    index = SkipEmpty(quest, index);
    record.CurrentStepIndex = index;
    if (!record.HasActiveStep()) {
        // Only empty entries were left from that index on, so the quest counts as completed. No
        // event is raised during a restore.
        record.IsCompleted = true;
        return;
    }

    const QuestStepConfig& step = *record.CurrentStep();
    // If the requirement fell from 10 to 5, a saved progress of 8 becomes 5, and
    // CompleteRestoredFullSteps then finishes the step.
    record.CurrentStepProgress = std::clamp(saved.CurrentStepProgress, 0, RequiredOf(step));
    // The two differ after a match on an older step id, a fallback or a skipped empty entry; the
    // saved record is brought in line with the step actually restored.
    if (savedStepId != step.RuntimeId() || saved.CurrentStepIndex != index) {
        saved.CurrentStepId = step.RuntimeId();
        saved.CurrentStepIndex = index;
        hasPendingSaveMigration_ = true;
    }
}

void QuestController::Start() {
    EnsureInitialized();
    // Runs before the automatic starts, so restored quests move on first. StartQuest refuses
    // quests already started or completed, so the loop does not restart them.
    CompleteRestoredFullSteps();
    for (const auto& quest : Quests) {
        if (quest && quest->StartAutomatically) StartQuest(quest.get());
    }
    if (hasPendingSaveMigration_) StartRoutine(RequestMigrationCheckpoint());
}

// A step restored at its full requirement (the requirement was lowered since the save,
// or an unknown step id fell back to the first step with the saved progress) would
// refuse every later progress call as unchanged; it completes here instead.
void QuestController::CompleteRestoredFullSteps() {
    for (auto& record : records_) {
        if (!record.IsStarted || record.IsCompleted || !record.HasActiveStep()) continue;
        if (record.CurrentStepProgress < RequiredOf(*record.CurrentStep())) continue;
        // One call per record is enough: the next step begins at 0 and needs at least 1, so it
        // does not begin full.
        CompleteCurrentStep(record);
    }
}

Engine::Routine QuestController::RequestMigrationCheckpoint() {
    co_await Engine::NextFrame();
    if (!hasPendingSaveMigration_) co_return;
    // Cleared before the request, so another routine resuming later would return without asking
    // again.
    hasPendingSaveMigration_ = false;
    if (saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
}

// ---- Lookup ----

QuestController::QuestProgress* QuestController::Find(const std::string& questId) {
    if (IsBlank(questId)) return nullptr;
    for (auto& record : records_) {
        if (record.Quest->RuntimeId() == questId) return &record;
    }
    return nullptr;
}

QuestController::QuestProgress* QuestController::Find(const QuestConfig* quest) {
    if (quest == nullptr) return nullptr;
    EnsureInitialized();
    // Only the asset that won its id is configured; a later asset with the same id must not
    // reach the first one's record (a duplicate that starts automatically would start it).
    QuestProgress* record = Find(quest->RuntimeId());
    return record != nullptr && record->Quest == quest ? record : nullptr;
}

// With several quests active, the one earliest in the list is the current one, whichever started
// first.
QuestController::QuestProgress* QuestController::FindFirstActive() {
    EnsureInitialized();
    for (auto& record : records_) {
        if (record.HasActiveStep()) return &record;
    }
    return nullptr;
}

// ---- Queries ----

const QuestConfig* QuestController::CurrentQuest() {
    const QuestProgress* record = FindFirstActive();
    return record ? record->Quest : nullptr;
}

const QuestStepConfig* QuestController::CurrentStep() {
    const QuestProgress* record = FindFirstActive();
    return record ? record->CurrentStep() : nullptr;
}

std::string QuestController::CurrentQuestId() {
    const QuestConfig* quest = CurrentQuest();
    return quest ? quest->RuntimeId() : std::string();
}

int QuestController::GetCurrentStepProgress() {
    const QuestProgress* record = FindFirstActive();
    return record ? record->CurrentStepProgress : 0;
}

QuestStepState QuestController::GetState(const QuestConfig* quest, const QuestStepConfig* step) {
    const QuestProgress* record = Find(quest);
    if (record == nullptr || step == nullptr) return QuestStepState::Inactive;
    int index = -1;
    for (int i = 0; i < record->Quest->StepCount(); ++i) {
        // A step listed twice in a quest resolves to its first position.
        if (SameStep(record->Quest->StepAt(i), step)) {
            index = i;
            break;
        }
    }
    if (index < 0) return QuestStepState::Inactive;
    // With step 2 active, steps 0 and 1 are Completed and step 3 is Inactive. A quest not yet
    // started has index -1, so its steps fall through to Inactive.
    if (record->IsCompleted || index < record->CurrentStepIndex) return QuestStepState::Completed;
    if (index == record->CurrentStepIndex) return QuestStepState::Active;
    return QuestStepState::Inactive;
}

bool QuestController::IsCurrentStep(const QuestConfig* quest, const QuestStepConfig* step) {
    const QuestProgress* record = Find(quest);
    return record != nullptr && record->IsStarted && !record->IsCompleted && record->HasActiveStep() &&
           SameStep(record->CurrentStep(), step);
}

int QuestController::GetStepProgress(const QuestConfig* quest, const QuestStepConfig* step) {
    // IsCurrentStep has already found the record, so the second lookup cannot return null.
    return IsCurrentStep(quest, step) ? Find(quest)->CurrentStepProgress : 0;
}

bool QuestController::WillStepComplete(const QuestConfig* quest, const QuestStepConfig* step, int amount) {
    if (!IsCurrentStep(quest, step)) return false;
    const QuestProgress& record = *Find(quest);
    // Adds in 64 bits so a large amount cannot overflow. At 3 of 5, an amount of 2 completes the
    // step; a negative amount counts as 0.
    return static_cast<std::int64_t>(record.CurrentStepProgress) + std::max(amount, 0) >=
           RequiredOf(*record.CurrentStep());
}

bool QuestController::IsQuestStarted(const QuestConfig* quest) {
    const QuestProgress* record = Find(quest);
    return record != nullptr && record->IsStarted;
}

bool QuestController::IsQuestCompleted(const QuestConfig* quest) {
    const QuestProgress* record = Find(quest);
    return record != nullptr && record->IsCompleted;
}

// ---- Commands ----

bool QuestController::StartQuest(const std::string& questId) {
    // The lookup by id does not initialise, so it would search an empty list before the first
    // setup.
    EnsureInitialized();
    QuestProgress* record = Find(questId);
    return record != nullptr && StartQuest(record->Quest);
}

bool QuestController::StartQuest(const QuestConfig* quest) {
    QuestProgress* record = Find(quest);
    if (record == nullptr || record->IsStarted || record->IsCompleted) return false;
    // Set before the event, so a handler that starts the same quest again gets false instead of a
    // second start.
    record->IsStarted = true;
    // MoveToNextStep adds 1, so -1 makes the search begin at step 0.
    record->CurrentStepIndex = -1;
    record->CurrentStepProgress = 0;
    QuestStarted.RaiseEach(LogHandlerError("QuestStarted"), *record->Quest);
    MoveToNextStep(*record);
    return true;
}

// Returns true only when the stored progress changed. A value equal to the current one after
// clamping is neither saved nor announced.
bool QuestController::SetStep(const QuestConfig* quest, const QuestStepConfig* step, int progress) {
    if (!IsCurrentStep(quest, step)) return false;
    QuestProgress& record = *Find(quest);
    const QuestStepConfig& current = *record.CurrentStep();
    const int index = record.CurrentStepIndex;
    const int required = RequiredOf(current);
    const int clamped = std::clamp(progress, 0, required);
    if (clamped == record.CurrentStepProgress) return false;

    record.CurrentStepProgress = clamped;
    // Saved before the event, so handlers that read the save find the new progress.
    SaveRecord(record);
    StepProgressChanged.RaiseEach(LogHandlerError("StepProgressChanged"), *record.Quest, current, clamped, required);
    // A handler may have moved the quest on already; complete only the step we changed.
    if (clamped >= required && record.CurrentStepIndex == index && !record.IsCompleted) CompleteCurrentStep(record);
    return true;
}

bool QuestController::AddStepProgress(const QuestConfig* quest, const QuestStepConfig* step, int amount) {
    if (!IsCurrentStep(quest, step)) return false;
    const QuestProgress& record = *Find(quest);
    // A negative amount lowers progress, and SetStep stops it at 0: 3 with -5 gives -2, stored as
    // 0.
    return SetStep(quest, step, ClampToInt(static_cast<std::int64_t>(record.CurrentStepProgress) + amount));
}

// The record must have an active step, because the current step is dereferenced without a check.
void QuestController::CompleteCurrentStep(QuestProgress& record) {
    const QuestStepConfig& step = *record.CurrentStep();
    const int index = record.CurrentStepIndex;
    StepCompleted.RaiseEach(LogHandlerError("StepCompleted"), *record.Quest, step, index);
    // A handler may already have advanced the quest; moving again would skip a step.
    if (record.CurrentStepIndex == index && !record.IsCompleted) MoveToNextStep(record);
}

void QuestController::MoveToNextStep(QuestProgress& record) {
    const QuestConfig& quest = *record.Quest;
    if (quest.StepCount() == 0) {
        // A quest without steps has nothing to open and completes at once, with its index left at
        // -1.
        record.CurrentStepIndex = -1;
    } else {
        record.CurrentStepProgress = 0;
        record.CurrentStepIndex = SkipEmpty(quest, record.CurrentStepIndex + 1);
        if (record.HasActiveStep()) {
            const QuestStepConfig& step = *record.CurrentStep();
            // The new step is saved before it is announced, and StepStarted precedes the progress
            // event that reports 0.
            SaveRecord(record);
            StepStarted.RaiseEach(LogHandlerError("StepStarted"), quest, step, record.CurrentStepIndex);
            StepProgressChanged.RaiseEach(LogHandlerError("StepProgressChanged"), quest, step, 0, RequiredOf(step));
            return;
        }
    }
    // Reached when the quest has no steps or only empty entries remained. Completion is set and
    // saved before QuestCompleted goes out.
    record.IsCompleted = true;
    SaveRecord(record);
    QuestCompleted.RaiseEach(LogHandlerError("QuestCompleted"), quest);
}

void QuestController::SaveRecord(const QuestProgress& record) {
    if (playerSaveService_ == nullptr) return;
    const std::string id = record.Quest->RuntimeId();
    if (IsBlank(id)) return;
    QuestProgressSaveData& saved = playerSaveService_->GetOrCreateQuestProgress(id, record.Quest->AssetName());
    saved.CurrentStepIndex = record.CurrentStepIndex;
    const QuestStepConfig* step = record.CurrentStep();
    // A completed quest has no current step and stores an empty id. Restore tests IsCompleted
    // before it looks at the id, so the blank does no harm.
    saved.CurrentStepId = step ? step->RuntimeId() : std::string();
    saved.CurrentStepProgress = record.CurrentStepProgress;
    saved.IsStarted = record.IsStarted;
    saved.IsCompleted = record.IsCompleted;
    // Requested after the fields are copied, so a checkpoint taken at once would hold the complete
    // record.
    if (saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
}

} // namespace Infrastructure::Services::Quests
