#pragma once

namespace Engine { class GameObject; }
namespace Engine::UI { class SpriteRegistry; }

namespace Content {

// The touch controls on the HUD, inside the screen's safe area: a floating stick over a
// movement area on the lower-left quarter, a look area on the right half behind the jump
// and run buttons; the reticle with its action button at the screen's centre, where the
// player aims. Built in either input mode; outside the touch mode they switch themselves
// off when they start. All of it lies behind the HUD's other panels.
void BuildGameplayTouchControls(Engine::GameObject& hud, const Engine::UI::SpriteRegistry* sprites);

} // namespace Content
