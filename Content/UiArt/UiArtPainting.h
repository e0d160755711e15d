#pragma once
// Shared by the UI art painters; not part of the art's interface.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/Painter.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"

namespace Content::UiArt {

inline Engine::UI::Color Grey(float value, float alpha = 1.0f) { return {value, value, value, alpha}; }

void AddStyleArt(Engine::UI::SpriteRegistry& registry);
void AddIconArt(Engine::UI::SpriteRegistry& registry);

} // namespace Content::UiArt
