#pragma once
#include <cmath>

#include "Engine/UI/RectOffset.h"

namespace Runtime::UI::Theme {

// Four edge distances of a padding.
struct UiInsets {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;

    constexpr UiInsets() = default;
    constexpr UiInsets(float horizontal, float vertical)
        : Left(horizontal), Right(horizontal), Top(vertical), Bottom(vertical) {}
    constexpr UiInsets(float left, float right, float top, float bottom)
        : Left(left), Right(right), Top(top), Bottom(bottom) {}
    constexpr bool operator==(const UiInsets&) const = default;

    // The layout's integer offsets, each side rounded to nearest with halves to even.
    Engine::UI::RectOffset ToRectOffset() const {
        const auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };
        return {round(Left), round(Right), round(Top), round(Bottom)};
    }
};

} // namespace Runtime::UI::Theme
