/*
 * The three looks a placement target can be told to show.
 */
#pragma once

namespace Runtime::Placement {

enum class PlacementVisualState { Hidden = 0, Available = 1, Unavailable = 2 };

} // namespace Runtime::Placement
