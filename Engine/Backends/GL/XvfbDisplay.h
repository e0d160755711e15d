#pragma once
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
