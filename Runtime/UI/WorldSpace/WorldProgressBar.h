#pragma once
#include <optional>

#include <glm/vec2.hpp>

namespace Engine::UI { class Image; }

namespace Runtime::UI::WorldSpace {

// Sets up a world bar whose fill grows from the left edge of its back: the fill is pinned
// to that edge, empty. Returns the full bar's size, measured from the back (or the fill
// without one); nothing when neither is authored.
std::optional<glm::vec2> PinFillToLeftEdge(Engine::UI::Image* back, Engine::UI::Image* fill);

} // namespace Runtime::UI::WorldSpace
