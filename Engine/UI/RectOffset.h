#pragma once

namespace Engine::UI {

// Integer edge offsets (padding of layout groups).
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    constexpr bool operator==(const RectOffset&) const = default;
    constexpr int Horizontal() const { return left + right; }
    constexpr int Vertical() const { return top + bottom; }
};

} // namespace Engine::UI
