#pragma once

namespace Runtime::UI::Windows {

// A screen the windows controller shows one at a time.
class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

} // namespace Runtime::UI::Windows
