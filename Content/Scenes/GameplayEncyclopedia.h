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
namespace Runtime::UI::ZombieEncyclopedia {
class ZombieEncyclopediaWindow;
}

namespace Content {

// The zombie encyclopedia on the screen canvas: the card grid, the details with the note on its
// paper, the progress and the close button; the catalogue loaded from its asset.
Runtime::UI::ZombieEncyclopedia::ZombieEncyclopediaWindow&
BuildZombieEncyclopediaWindow(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                              Engine::IResources& resources, const Engine::UI::SpriteRegistry* sprites,
                              Engine::GameObject& canvas);

// The encyclopedia's book standing on a small shelf, placed by the caller.
void BuildZombieEncyclopediaShelf(Engine::GameObject& parent);

} // namespace Content
