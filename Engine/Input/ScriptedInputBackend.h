#pragma once
#include <map>

#include <glm/vec2.hpp>

#include "Engine/Input/IInputBackend.h"

namespace Engine {

// Input from a timeline, for tests and bots. Frame 0 is the first frame this backend
// feeds; each frame replays that frame's events in the order they were added. A timeline
// recorded by InputSystem replays exactly.
//
// Mouse helpers track a pointer: MoveMouseTo computes the motion from where the pointer
// is when the event replays, MoveMouseBy moves it (or, while the pointer is captured,
// only reports the motion), and button events happen where the pointer is.
class ScriptedInputBackend final : public IInputBackend {
public:
    ScriptedInputBackend() = default;
    explicit ScriptedInputBackend(const InputTimeline& timeline);

    // Throws ArgumentOutOfRangeError for a negative frame or one already replayed.
    ScriptedInputBackend& Add(int frame, const InputEvent& event);
    ScriptedInputBackend& Add(const InputTimeline& timeline);

    ScriptedInputBackend& KeyDown(int frame, KeyCode key);
    ScriptedInputBackend& KeyUp(int frame, KeyCode key);
    // Down at frame, up holdFrames later (0: both in the same frame).
    ScriptedInputBackend& PressKey(int frame, KeyCode key, int holdFrames = 1);

    ScriptedInputBackend& MoveMouseTo(int frame, glm::vec2 position);
    ScriptedInputBackend& MoveMouseBy(int frame, glm::vec2 delta);
    ScriptedInputBackend& MouseButtonDown(int frame, int button = 0);
    ScriptedInputBackend& MouseButtonUp(int frame, int button = 0);
    ScriptedInputBackend& Click(int frame, int button = 0, int holdFrames = 1);
    ScriptedInputBackend& Scroll(int frame, glm::vec2 steps);

    ScriptedInputBackend& TouchBegan(int frame, int finger, glm::vec2 position);
    ScriptedInputBackend& TouchMoved(int frame, int finger, glm::vec2 position);
    ScriptedInputBackend& TouchEnded(int frame, int finger, glm::vec2 position);
    ScriptedInputBackend& TouchCanceled(int frame, int finger, glm::vec2 position);
    // Down at frame and up holdFrames later, in place.
    ScriptedInputBackend& Tap(int frame, int finger, glm::vec2 position, int holdFrames = 1);

    ScriptedInputBackend& ReleaseAll(int frame);

    // The frame the next CollectFrameEvents replays.
    int NextFrame() const { return nextFrame_; }
    // Every event has been replayed.
    bool Finished() const;
    // Back to frame 0 with the pointer at the origin, to replay the same script again.
    void Rewind();

    void SetMousePresent(bool present) { mousePresent_ = present; }
    bool CursorVisible() const { return cursorVisible_; }
    bool CursorConfined() const { return cursorConfined_; }

    void CollectFrameEvents(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return mousePresent_; }
    void SetRelativeMouseMode(bool enabled) override { relative_ = enabled; }
    bool RelativeMouseMode() const override { return relative_; }
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    void SetCursorConfined(bool confined) override { cursorConfined_ = confined; }

private:
    enum class PointerRule { AsGiven, MoveTo, MoveBy, AtPointer };
    struct Entry {
        InputEvent Event;
        PointerRule Rule = PointerRule::AsGiven;
    };
    ScriptedInputBackend& AddEntry(int frame, const InputEvent& event, PointerRule rule);

    std::multimap<int, Entry> entries_;
    int nextFrame_ = 0;
    glm::vec2 pointer_{0.0f};
    bool mousePresent_ = true;
    bool relative_ = false;
    bool cursorVisible_ = true;
    bool cursorConfined_ = false;
};

} // namespace Engine
