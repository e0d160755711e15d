#pragma once
#include <functional>
#include <memory>

namespace Runtime::UI::WorldSpace {

// The shared on-screen close button of world inspection views. Actions are compared by
// identity, so the caller keeps the same shared action for Show and Hide.
class IWorldInspectCloseButton {
public:
    using CloseAction = std::shared_ptr<const std::function<void()>>;
    virtual ~IWorldInspectCloseButton() = default;
    virtual void Show(const CloseAction& closeAction) = 0;
    // Hides only when that action is the one shown.
    virtual void Hide(const CloseAction& closeAction) = 0;
};

} // namespace Runtime::UI::WorldSpace
