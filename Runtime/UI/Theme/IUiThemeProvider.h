#pragma once
#include <memory>

#include "Engine/Core/Event.h"

namespace Runtime::UI::Theme {

class UiThemeConfig;

// Something that offers a theme with a priority to the resolver.
class IUiThemeProvider {
public:
    virtual ~IUiThemeProvider() = default;
    // Read live at every call; null for none.
    virtual std::shared_ptr<const UiThemeConfig> CurrentTheme() const = 0;
    virtual int Priority() const = 0;
    // Raised when the theme, the priority or one of the theme's assets changed.
    virtual Engine::Event<>& ThemeChanged() = 0;
};

} // namespace Runtime::UI::Theme
