#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/CursorLockMode.h"
#include "Engine/Input/IInputBackend.h"
#include "Engine/Input/InputState.h"

namespace Engine {

class Host;

// The input of one host: its backend, the state of the current frame (built at the
// start of every frame, before scenes load and behaviours run), the named axes, the
// cursor, and a recorder that turns what was applied into a replayable timeline.
class InputSystem : public std::enable_shared_from_this<InputSystem> {
public:
    // "Mouse X" and "Mouse Y" are mouse motion in pixels times this.
    static constexpr float MouseAxisScale = 0.1f;

    explicit InputSystem(std::shared_ptr<IInputBackend> backend);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The host's input system, made on first use. Without an installed backend it reads
    // an empty script (a headless host has no devices).
    static InputSystem& Of(Host& host);
    static std::shared_ptr<InputSystem> SharedOf(Host& host);
    static InputSystem* Find(const Host& host);
    // Puts this backend under the host's input system; the state carries on.
    static InputSystem& Install(Host& host, std::shared_ptr<IInputBackend> backend);

    IInputBackend& Backend() const { return *backend_; }
    const InputState& State() const { return state_; }
    InputState& State() { return state_; }

    // Collects and applies the backend's events for a new frame.
    void BeginFrame();
    // Frames begun so far.
    std::int64_t FrameIndex() const { return frames_; }

    // "Horizontal" and "Vertical" are -1, 0 or 1 from WASD and the arrow keys (opposite keys
    // cancel out); "Mouse X", "Mouse Y" are this frame's mouse motion (y up) scaled by
    // MouseAxisScale; "Mouse ScrollWheel" is the wheel's vertical steps. Keyboard axes are
    // not smoothed, so GetAxis and GetAxisRaw agree. An unknown name is logged (once per
    // name) and reads 0.
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    bool MousePresent() const { return backend_->MousePresent(); }

    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible);
    CursorLockMode LockState() const { return lockState_; }
    void SetLockState(CursorLockMode mode);
    // The relative pointer mode for captured mouse look (also on while LockState is Locked).
    bool RelativeMouseMode() const { return relativeRequested_; }
    void SetRelativeMouseMode(bool enabled);
    // Whether the device has the pointer captured now.
    bool PointerCaptured() const { return backend_->RelativeMouseMode(); }

    // Records the events applied from the next frame on; frame 0 is that frame.
    void StartRecording();
    // The recording so far; recording stops.
    InputTimeline StopRecording();
    bool IsRecording() const { return recording_; }

private:
    static InputSystem& Create(Host& host, std::shared_ptr<IInputBackend> backend);
    void ApplyPointer();

    std::shared_ptr<IInputBackend> backend_;
    InputState state_;
    std::vector<InputEvent> events_;
    std::int64_t frames_ = 0;
    bool cursorVisible_ = true;
    CursorLockMode lockState_ = CursorLockMode::None;
    bool relativeRequested_ = false;
    bool recording_ = false;
    std::int64_t recordStart_ = 0;
    InputTimeline recorded_;
    std::set<std::string, std::less<>> unknownAxes_;
    Host* host_ = nullptr;
    std::uint64_t hook_ = 0;
};

} // namespace Engine
