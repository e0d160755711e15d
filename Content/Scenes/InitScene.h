#pragma once

namespace Engine {
class Scene;
class Template;
} // namespace Engine

namespace Engine::UI {
class SpriteRegistry;
}

namespace Content {

inline constexpr const char* GameTitle = "Garden";

// The first scene: the game's name on a sign over a garden backdrop painted from the UI
// art (plain colours without it), revealed by the loading curtain while the gameplay
// scene loads, and the start-up behaviours.
void BuildInitScene(Engine::Scene& scene, const Engine::Template& curtain,
                    const Engine::UI::SpriteRegistry* sprites = nullptr);

} // namespace Content
