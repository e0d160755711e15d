#pragma once

namespace Engine {
class Template;
class TemplateLibrary;
} // namespace Engine

namespace Content {

inline constexpr const char* LoadingCurtainTemplateName = "LoadingCurtain";

// The loading curtain: a full-screen overlay canvas whose opaque panel fades away.
const Engine::Template& RegisterLoadingCurtain(Engine::TemplateLibrary& templates);

} // namespace Content
