#pragma once

namespace Runtime::UI::Windows {

// A full-screen window shown and hidden by the windows controller.
class IWindow {
public:
    virtual ~IWindow() = default;
    virtual bool IsOpen() const = 0;
    virtual void Initialize() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace Runtime::UI::Windows
