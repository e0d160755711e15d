/*
 * Copies what Input reports for the current frame into a plain value that can be compared and
 * printed. Take reads the static Input calls, so it has to run after the host's step for a frame
 * and before the next one. Replay tests collect one snapshot per frame and compare the lists, and
 * the stream operator makes a mismatch readable.
 */
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Input/KeyCode.h"

// Everything the game can read from Input in one frame, for comparing replays.
struct InputSnapshot {
    std::string Keys; // per key: '.', 'd' down, 'h' held, 'u' up, or a mix
    float Horizontal = 0, Vertical = 0, MouseX = 0, MouseY = 0;
    // Three characters for each of buttons 0 to 2, so an idle mouse gives nine dots.
    std::string Buttons;
    glm::vec2 MousePosition{0.0f};
    std::vector<Engine::Touch> Touches;

    static InputSnapshot Take() {
        InputSnapshot s;
        // Starts at 1, so the key with value 0 is left out.
        for (int k = 1; k < static_cast<int>(Engine::KeyCode::Count); ++k) {
            const auto key = static_cast<Engine::KeyCode>(k);
            const bool d = Engine::Input::GetKeyDown(key), h = Engine::Input::GetKey(key), u = Engine::Input::GetKeyUp(key);
            // An idle key adds nothing. A held one reads "W= ", and one pressed and released
            // within the frame reads "Space+- ".
            if (d || h || u) s.Keys += std::string(Engine::ToString(key)) + (d ? "+" : "") + (h ? "=" : "") + (u ? "-" : "") + " ";
        }
        s.Horizontal = Engine::Input::GetAxisRaw("Horizontal");
        s.Vertical = Engine::Input::GetAxisRaw("Vertical");
        s.MouseX = Engine::Input::GetAxis("Mouse X");
        s.MouseY = Engine::Input::GetAxis("Mouse Y");
        for (int b = 0; b < 3; ++b) {
            s.Buttons += Engine::Input::GetMouseButtonDown(b) ? 'd' : '.';
            s.Buttons += Engine::Input::GetMouseButton(b) ? 'h' : '.';
            s.Buttons += Engine::Input::GetMouseButtonUp(b) ? 'u' : '.';
        }
        s.MousePosition = Engine::Input::MousePosition();
        for (int i = 0; i < Engine::Input::TouchCount(); ++i) s.Touches.push_back(Engine::Input::GetTouch(i));
        return s;
    }

    // Floats are compared without tolerance and touches in order, so a replay must match exactly.
    bool operator==(const InputSnapshot&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const InputSnapshot& s) {
    out << "[" << s.Keys << "] H" << s.Horizontal << " V" << s.Vertical << " M(" << s.MouseX << "," << s.MouseY
        << ") " << s.Buttons << " @(" << s.MousePosition.x << "," << s.MousePosition.y << ") touches";
    for (const auto& t : s.Touches)
        out << " #" << t.FingerId << ":" << static_cast<int>(t.Phase) << "(" << t.Position.x << "," << t.Position.y << ")";
    return out;
}
