#pragma once

namespace Engine { class Host; }

namespace Content {

// Registers the game's scenes (in build order), templates, config asset types and load
// hooks with the engine.
void RegisterGameContent(Engine::Host& host);

} // namespace Content
