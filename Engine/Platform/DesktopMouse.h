#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace Engine {

class Host;
class InputSystem;

// The app's own pointer object: a pointer that can be captured for mouse look, over the
// input system's relative mouse mode.
class DesktopMouse {
public:
    // Over the running host's input. Throws InvalidOperationError when it cannot be
    // made: no running host, or a failure set by FailCreationScope.
    static std::unique_ptr<DesktopMouse> Create();
    static std::unique_ptr<DesktopMouse> Create(Host& host);

    explicit DesktopMouse(const std::shared_ptr<InputSystem>& input);
    ~DesktopMouse();
    DesktopMouse(const DesktopMouse&) = delete;
    DesktopMouse& operator=(const DesktopMouse&) = delete;

    // A mouse drives the pointer (false in the mobile input mode, where it makes touches).
    bool IsPc() const;
    // Since the last poll: [0] horizontal and [1] vertical motion in raw pixels (y down),
    // [2] 1 when the left button went down (a press is reported once), [3] 1 while the
    // pointer is captured. Throws InvalidOperationError after Dispose.
    std::array<float, 4> Poll();
    // Asks for the pointer to be captured or released; repeating a value is harmless.
    // Throws InvalidOperationError after Dispose.
    void SetCaptured(bool captured);
    // Releases the capture; later calls other than Dispose throw. Twice is harmless.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // While one lives, Create fails with this message (tests of the unavailable path).
    class FailCreationScope {
    public:
        explicit FailCreationScope(std::string message);
        ~FailCreationScope();
        FailCreationScope(const FailCreationScope&) = delete;
        FailCreationScope& operator=(const FailCreationScope&) = delete;

    private:
        std::optional<std::string> previous_;
    };

    // While one lives, IsPc, Poll and SetCaptured of every pointer throw
    // InvalidOperationError with this message (tests of a pointer that breaks mid-game).
    class FailCallsScope {
    public:
        explicit FailCallsScope(std::string message);
        ~FailCallsScope();
        FailCallsScope(const FailCallsScope&) = delete;
        FailCallsScope& operator=(const FailCallsScope&) = delete;

    private:
        std::optional<std::string> previous_;
    };

private:
    void RequireLive(const char* method) const;

    std::weak_ptr<InputSystem> input_;
    bool disposed_ = false;
    bool captured_ = false;
    glm::dvec2 lastMotion_{0.0};
    std::uint64_t lastPresses_ = 0;
};

} // namespace Engine
