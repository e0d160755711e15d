#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// A private X server without a screen (Xvfb, with Mesa's software GL), so windows and
// GL rendering work on machines without a desktop: tests and benchmarks start one.
class XvfbDisplay {
public:
    // Starts Xvfb on a free display number. Null, with the reason in error, when Xvfb is
    // not installed or does not come up within a few seconds.
    static std::unique_ptr<XvfbDisplay> Start(std::string& error, int width = 1920, int height = 1080);
    // One server for the whole process, started on first use and made current; it stops
    // when the process ends. Use this wherever SDL windows are made: SDL keeps its X
    // connection for the process, and a server that went away takes the process with it.
    // Null (error set) when it cannot start; later calls give the same answer.
    static XvfbDisplay* Shared(std::string& error);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N".
    const std::string& Name() const { return name_; }
    // Points this process's DISPLAY at the server (the old value comes back on destruction).
    void MakeCurrent();

private:
    XvfbDisplay() = default;
    int pid_ = -1;
    std::string name_;
    bool changedEnvironment_ = false;
    std::optional<std::string> previousDisplay_;
};

} // namespace Engine
