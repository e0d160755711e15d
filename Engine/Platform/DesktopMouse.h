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

// The desktop stand-in for the app's Android pointer class: a pointer that can be
// captured for mouse look, over the input system's relative mouse mode. Method names are
// the Android class's.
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
    bool isPc() const;
    // Since the last poll: [0] horizontal and [1] vertical motion in raw pixels (y down),
    // [2] 1 when the left button went down (a press is reported once), [3] 1 while the
    // pointer is captured. Throws InvalidOperationError after dispose.
    std::array<float, 4> poll();
    // Asks for the pointer to be captured or released; repeating a value is harmless.
    // Throws InvalidOperationError after dispose.
    void setCaptured(bool captured);
    // Releases the capture; later calls other than dispose throw. Twice is harmless.
    void dispose();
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

    // While one lives, isPc, poll and setCaptured of every pointer throw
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
