/*
 * Keeps scripted events sorted by frame and hands out one frame's worth per CollectFrameEvents
 * call. Every adding method ends in AddEntry, which stores the event with a rule for how it meets
 * the tracked pointer. The rule is applied at replay, because the pointer's place then depends on
 * the events before it and on relative mode. Entries are kept after they are replayed, which is
 * what makes Rewind possible.
 */
#include "Engine/Input/ScriptedInputBackend.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Errors.h"

namespace Engine {

ScriptedInputBackend::ScriptedInputBackend(const InputTimeline& timeline) { Add(timeline); }

ScriptedInputBackend& ScriptedInputBackend::AddEntry(int frame, const InputEvent& event, PointerRule rule) {
    if (frame < 0) throw ArgumentOutOfRangeError("Scripted input frame " + std::to_string(frame) + " is negative");
    // The upcoming frame is still open: after three collects nextFrame_ is 3, so frame 3 is
    // accepted and frame 2 throws.
    if (frame < nextFrame_)
        throw ArgumentOutOfRangeError("Scripted input frame " + std::to_string(frame) + " has already been replayed");
    // A multimap keeps entries with equal keys in insertion order, and replay within a frame
    // depends on that.
    entries_.emplace(frame, Entry{event, rule});
    return *this;
}

ScriptedInputBackend& ScriptedInputBackend::Add(int frame, const InputEvent& event) {
    // Events given whole already carry their position and delta, so replay passes them on
    // unchanged.
    return AddEntry(frame, event, PointerRule::AsGiven);
}

ScriptedInputBackend& ScriptedInputBackend::Add(const InputTimeline& timeline) {
    // Each event is checked on its own, so a throw midway leaves the earlier ones in the script.
    for (const auto& timed : timeline) Add(timed.Frame, timed.Event);
    return *this;
}

ScriptedInputBackend& ScriptedInputBackend::KeyDown(int frame, KeyCode key) { return Add(frame, InputEvent::KeyDown(key)); }
ScriptedInputBackend& ScriptedInputBackend::KeyUp(int frame, KeyCode key) { return Add(frame, InputEvent::KeyUp(key)); }

ScriptedInputBackend& ScriptedInputBackend::PressKey(int frame, KeyCode key, int holdFrames) {
    KeyDown(frame, key);
    // A negative hold counts as 0, so the release can't come before the press. At 0 both fall in
    // one frame and the press replays first, having been added first.
    return KeyUp(frame + std::max(0, holdFrames), key);
}

ScriptedInputBackend& ScriptedInputBackend::MoveMouseTo(int frame, glm::vec2 position) {
    return AddEntry(frame, InputEvent::MouseMotion(position, {}), PointerRule::MoveTo);
}

ScriptedInputBackend& ScriptedInputBackend::MoveMouseBy(int frame, glm::vec2 delta) {
    return AddEntry(frame, InputEvent::MouseMotion({}, delta), PointerRule::MoveBy);
}

ScriptedInputBackend& ScriptedInputBackend::MouseButtonDown(int frame, int button) {
    return AddEntry(frame, InputEvent::MouseButtonDown(button, {}), PointerRule::AtPointer);
}

ScriptedInputBackend& ScriptedInputBackend::MouseButtonUp(int frame, int button) {
    return AddEntry(frame, InputEvent::MouseButtonUp(button, {}), PointerRule::AtPointer);
}

ScriptedInputBackend& ScriptedInputBackend::Click(int frame, int button, int holdFrames) {
    MouseButtonDown(frame, button);
    return MouseButtonUp(frame + std::max(0, holdFrames), button);
}

ScriptedInputBackend& ScriptedInputBackend::Scroll(int frame, glm::vec2 steps) { return Add(frame, InputEvent::MouseWheel(steps)); }

ScriptedInputBackend& ScriptedInputBackend::TouchBegan(int frame, int finger, glm::vec2 position) {
    return Add(frame, InputEvent::TouchBegan(finger, position));
}
ScriptedInputBackend& ScriptedInputBackend::TouchMoved(int frame, int finger, glm::vec2 position) {
    return Add(frame, InputEvent::TouchMoved(finger, position));
}
ScriptedInputBackend& ScriptedInputBackend::TouchEnded(int frame, int finger, glm::vec2 position) {
    return Add(frame, InputEvent::TouchEnded(finger, position));
}
ScriptedInputBackend& ScriptedInputBackend::TouchCanceled(int frame, int finger, glm::vec2 position) {
    return Add(frame, InputEvent::TouchCanceled(finger, position));
}

ScriptedInputBackend& ScriptedInputBackend::Tap(int frame, int finger, glm::vec2 position, int holdFrames) {
    TouchBegan(frame, finger, position);
    return TouchEnded(frame + std::max(0, holdFrames), finger, position);
}

ScriptedInputBackend& ScriptedInputBackend::ReleaseAll(int frame) { return Add(frame, InputEvent::ReleaseAll()); }

// Looks for an entry at or after the next frame; an empty script is finished from the start.
bool ScriptedInputBackend::Finished() const { return entries_.lower_bound(nextFrame_) == entries_.end(); }

// Relative mode and the cursor flags are not reset. If relative mode differs from the first run,
// MoveMouseBy entries can leave the pointer elsewhere.
void ScriptedInputBackend::Rewind() {
    nextFrame_ = 0;
    pointer_ = {0.0f, 0.0f};
}

void ScriptedInputBackend::CollectFrameEvents(std::vector<InputEvent>& events) {
    const auto [first, last] = entries_.equal_range(nextFrame_);
    for (auto it = first; it != last; ++it) {
        // A copy, so the position and delta filled in below don't alter the stored script.
        InputEvent e = it->second.Event;
        switch (it->second.Rule) {
        case PointerRule::AsGiven:
            // The pointer follows these events too, so a later MoveMouseTo measures its motion
            // from where they left it.
            if (e.Type == InputEventType::MouseMotion || e.Type == InputEventType::MouseButtonDown ||
                e.Type == InputEventType::MouseButtonUp)
                pointer_ = e.Position;
            break;
        case PointerRule::MoveTo:
            // Must come before the pointer moves, or the motion would be zero. From (10, 10) to
            // (15, 30) it is (5, 20).
            e.Delta = e.Position - pointer_;
            pointer_ = e.Position;
            break;
        case PointerRule::MoveBy:
            // A captured pointer stays put; only its motion is reported.
            if (!relative_) pointer_ += e.Delta;
            e.Position = pointer_;
            break;
        case PointerRule::AtPointer:
            e.Position = pointer_;
            break;
        }
        events.push_back(e);
    }
    // Advances on frames without entries too, so script frames count calls.
    ++nextFrame_;
}

} // namespace Engine
