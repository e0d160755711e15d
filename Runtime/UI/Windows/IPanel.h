#pragma once

namespace Runtime::UI::Windows {

// A HUD panel inside the HUD window.
class IPanel {
public:
    virtual ~IPanel() = default;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace Runtime::UI::Windows
