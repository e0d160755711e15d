/*
 * Each late update checks the saved run, the current window and a quest's completion, and asks the
 * windows controller to open the goal window when all three allow it. Nothing here remembers an
 * earlier opening: CanOpen, the acknowledged flag and the current window are what stop a repeat.
 */
#include "Runtime/Tutorial/GardenGoalPresenter.h"

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/UI/Windows/GardenGoalWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::Tutorial {

void GardenGoalPresenter::Construct(Infrastructure::Services::Quests::QuestController* quests,
                                    UI::Windows::IWindowsController* windows,
                                    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves) {
    quests_ = quests;
    windows_ = windows;
    saves_ = saves;
}

bool GardenGoalPresenter::CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                                     const UI::Windows::IWindow* currentWindow) {
    if (!data) return false;
    const bool overHud = UI::Windows::GardenPromptWindow::IsHud(currentWindow);
    // Without a run there are no flags to read, so the current window alone decides.
    if (!data->RunState) return overHud;
    return !data->RunState->GardenGoalAcknowledged && overHud && !data->RunState->IsGameOver;
}

void GardenGoalPresenter::LateUpdate() {
    if (!Window || !FinalTutorial || !quests_ || !windows_ || !Window->CanOpen()) return;
    // No save service gives null data, which CanPresent refuses.
    const auto* data = saves_ ? &saves_->Data() : nullptr;
    if (!CanPresent(data, windows_->CurrentWindow())) return;
    if (!quests_->IsQuestCompleted(FinalTutorial.get())) return;
    windows_->Open(static_cast<UI::Windows::IWindow*>(Window));
}

} // namespace Runtime::Tutorial
