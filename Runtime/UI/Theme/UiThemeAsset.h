#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Resources/ConfigAsset.h"

namespace Runtime::UI::Theme {

// Base of the theme asset and its sub-assets: plain data with one event, Changed, that
// the theme providers and components listen to. Loaded assets are shared as const, so
// listening works on a const asset; only authoring operations (non-const) change data.
class UiThemeAsset : public Engine::ConfigAsset {
public:
    ~UiThemeAsset() override = default;

    Engine::Event<>& Changed() const { return changed_; }
    // Raises Changed when it has listeners.
    void NotifyChanged() const {
        if (!changed_.Empty()) changed_.Raise();
    }

protected:
    UiThemeAsset() = default;

private:
    mutable Engine::Event<> changed_;
};

} // namespace Runtime::UI::Theme
