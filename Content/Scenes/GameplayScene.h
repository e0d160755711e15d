#pragma once
#include "Infrastructure/Services/Inputs/InputMode.h"


namespace Engine {
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}

namespace Content {

// Named resource of the day's length, first hour, fog range and phase looks.
inline constexpr const char* TimeOfDayConfigName = "Environment/TimeOfDay";
inline constexpr const char* ItemQualityBalanceName = "Items/ItemQualityBalance";
inline constexpr const char* Day1TutorialQuestName = "Quests/Day1Tutorial";
inline constexpr const char* Day2ShopTutorialQuestName = "Quests/Day2ShopTutorial";
inline constexpr const char* GameUiThemeName = "UI/GardenTheme";

// The garden: ground, house, fence, garden beds, lanterns, the forest around it, the sun
// and sky, the calendar with its time-of-day controller, the player's inventory, the
// quest controller, the UI theme, and the composition root.
// The screen interface is built from the control templates and the painted UI sprites.
// In the touch input mode the installer binds the touch input, and the HUD's touch controls
// (built in either mode) stay on.
void BuildGameplayScene(Engine::Scene& scene, Engine::IResources& resources, const Engine::TemplateLibrary& templates,
                        const Engine::UI::SpriteRegistry* sprites,
                        Infrastructure::Services::Inputs::InputMode inputMode = Infrastructure::Services::Inputs::InputMode::PC);

} // namespace Content
