#pragma once

namespace Engine::UI {

// Where content sits inside a larger area (layout groups' child alignment).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

} // namespace Engine::UI
