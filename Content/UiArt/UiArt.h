#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {
class SpriteRegistry;
}

namespace Content::UiArt {

// Draws every sprite of the game's UI (style masks, widget sprites, backdrops, item
// icons and glyphs) and adds them to the registry. No image files: the art is painted
// from primitives, the same bytes on every run.
void GenerateUiArt(Engine::UI::SpriteRegistry& registry);

// Registers the load hook that paints the art into the registry before the first scene.
void RegisterUiArtLoadHook(std::shared_ptr<Engine::UI::SpriteRegistry> registry);

// The names of the item icons and UI glyphs, for checks over all of them.
std::vector<std::string> IconNames();
std::vector<std::string> GlyphNames();

} // namespace Content::UiArt
