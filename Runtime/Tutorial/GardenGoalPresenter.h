#pragma once
#include <memory>

#include "Engine/Scene/Behaviour.h"

namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct PlayerSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
} // namespace Infrastructure::Services::Quests
namespace Runtime::UI::Windows {
class GardenGoalWindow;
class IWindow;
class IWindowsController;
} // namespace Runtime::UI::Windows

namespace Runtime::Tutorial {

// Opens the garden goal once the final tutorial quest is complete, over the HUD window, after
// every update of the frame. Without the quest it waits.
class GardenGoalPresenter final : public Engine::Behaviour {
public:
    // Set by the scene builder; each optional.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> FinalTutorial;
    UI::Windows::GardenGoalWindow* Window = nullptr;

    void Construct(Infrastructure::Services::Quests::QuestController* quests, UI::Windows::IWindowsController* windows,
                   Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves);

    // With no run state yet the goal counts as not acknowledged.
    static bool CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                           const UI::Windows::IWindow* currentWindow);

    void LateUpdate() override;

private:
    Infrastructure::Services::Quests::QuestController* quests_ = nullptr;
    UI::Windows::IWindowsController* windows_ = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
};

} // namespace Runtime::Tutorial
