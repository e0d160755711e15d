#pragma once

namespace Engine {
class Template;
class TemplateLibrary;
} // namespace Engine

namespace Engine::UI {
class SpriteRegistry;
}

namespace Content {

inline constexpr const char* LoadingCurtainTemplateName = "LoadingCurtain";

// The loading curtain: a full-screen overlay canvas whose opaque night panel fades away,
// and a loading bar that fills as it fades. Sprites are looked up when a copy is made;
// without them the panel and the bar are plain colours.
const Engine::Template& RegisterLoadingCurtain(Engine::TemplateLibrary& templates,
                                               const Engine::UI::SpriteRegistry* sprites = nullptr);

} // namespace Content
