#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Input/InputEvent.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Input/Touch.h"

namespace Engine {

// What the game sees of input in one frame, built from that frame's events:
// held keys and buttons, what went down and up this frame, mouse motion and touches.
//
// A touch that begins and ends in the same frame is reported as Began, and as Ended (or
// Canceled) in the next frame, so no tap is lost. With mouse simulation on, the first
// finger also drives mouse button 0 and the mouse position, as phones do.
class InputState {
public:
    static constexpr int MouseButtonCount = 5;

    void ApplyFrame(std::span<const InputEvent> events);

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKeyDown() const { return down_.any(); }
    // This frame's press of the key is taken: GetKeyDown reads false for it until the next
    // frame, so one press acts once however many readers ask.
    void TakeKeyDown(KeyCode key);

    // Buttons outside 0..4 read false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return mousePosition_; }
    // Mouse motion of this frame in pixels, y up.
    glm::vec2 MouseDelta() const { return mouseDelta_; }
    glm::vec2 ScrollDelta() const { return scrollDelta_; }
    // All mouse motion so far, and how often each button went down so far; readers
    // that poll at their own pace take differences of these.
    glm::dvec2 TotalMouseMotion() const { return totalMotion_; }
    std::uint64_t PressCount(int button) const;

    const std::vector<Touch>& Touches() const { return touches_; }

    bool SimulateMouseWithTouches() const { return simulateMouse_; }
    void SetSimulateMouseWithTouches(bool simulate) { simulateMouse_ = simulate; }

private:
    struct TouchSlot {
        Touch Current;
        bool PendingEnd = false;
        TouchPhase EndPhase = TouchPhase::Ended;
        glm::vec2 EndPosition{0.0f};
    };
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

    void Apply(const InputEvent& event);
    void EndTouch(TouchSlot& slot, TouchPhase phase, glm::vec2 position);
    TouchSlot* FindTouch(int finger);
    void SimulateMouse();

    std::bitset<KeyCount> held_, down_, up_;
    std::array<bool, MouseButtonCount> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    std::array<std::uint64_t, MouseButtonCount> presses_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 scrollDelta_{0.0f};
    glm::dvec2 totalMotion_{0.0};
    std::vector<TouchSlot> slots_;
    std::vector<Touch> touches_;
    bool simulateMouse_ = true;
    std::optional<int> mouseFinger_;
    bool fingerDown_ = false, fingerUp_ = false;
};

} // namespace Engine
