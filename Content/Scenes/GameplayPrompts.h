#pragma once

namespace Engine {
class GameObject;
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}
namespace Runtime::UI::Windows {
class CommunityChannelWindow;
class GardenGoalWindow;
class GardenRatingWindow;
class ShovelIntroWindow;
} // namespace Runtime::UI::Windows
namespace Runtime::Tutorial {
class CommunityChannelPresenter;
class GardenGoalPresenter;
class GardenRatingPresenter;
} // namespace Runtime::Tutorial

namespace Content {

// The one-time prompts over the garden and the presenters that open them.
struct GameplayPrompts {
    Runtime::UI::Windows::GardenGoalWindow* Goal = nullptr;
    // The shovel quest opens it.
    Runtime::UI::Windows::ShovelIntroWindow* ShovelIntro = nullptr;
    Runtime::UI::Windows::GardenRatingWindow* Rating = nullptr;
    Runtime::UI::Windows::CommunityChannelWindow* Community = nullptr;
    Runtime::Tutorial::GardenGoalPresenter* GoalPresenter = nullptr;
    Runtime::Tutorial::GardenRatingPresenter* RatingPresenter = nullptr;
    Runtime::Tutorial::CommunityChannelPresenter* CommunityPresenter = nullptr;
};

// The four prompt windows on the screen canvas, from the theme's templates, and a scene object
// with their presenters. The caller registers the windows with the windows controller.
GameplayPrompts BuildGameplayPrompts(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                     Engine::IResources& resources, const Engine::UI::SpriteRegistry* sprites,
                                     Engine::GameObject& canvas);

} // namespace Content
