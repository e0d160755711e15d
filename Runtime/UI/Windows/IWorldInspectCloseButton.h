#pragma once
#include <functional>
#include <string>

namespace Runtime::UI::Windows {

// The close action of a world inspection view. Callables cannot be compared, so the action
// names its owner and its method: two actions are equal when both match.
struct WorldInspectCloseAction {
    const void* Owner = nullptr;
    std::string Method;
    std::function<void()> Invoke;

    bool SameAs(const WorldInspectCloseAction& other) const {
        return Owner == other.Owner && Method == other.Method;
    }
    explicit operator bool() const { return static_cast<bool>(Invoke); }
};

// The one on-screen close button shared by world inspection views (the letter).
class IWorldInspectCloseButton {
public:
    virtual ~IWorldInspectCloseButton() = default;
    virtual void Show(WorldInspectCloseAction closeAction) = 0;
    // Hides only when the action is the one shown, so a view never hides another's button.
    virtual void Hide(const WorldInspectCloseAction& closeAction) = 0;
};

} // namespace Runtime::UI::Windows
