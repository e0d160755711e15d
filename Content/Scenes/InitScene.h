#pragma once

namespace Engine {
class Scene;
class Template;
} // namespace Engine

namespace Content {

inline constexpr const char* GameTitle = "Garden";

// The first scene: the game's name on a backdrop, revealed by the loading curtain while
// the gameplay scene loads, and the start-up behaviours.
void BuildInitScene(Engine::Scene& scene, const Engine::Template& curtain);

} // namespace Content
