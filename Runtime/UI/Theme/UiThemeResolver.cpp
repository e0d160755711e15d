/*
 * Keeps the process-wide list of registered providers and picks the current theme from it. Adding
 * or removing a registration raises Changed, and each registration forwards its provider's
 * ThemeChanged to the same event. Current searches the list on every call, so no chosen theme is
 * cached.
 */
#include "Runtime/UI/Theme/UiThemeResolver.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"

namespace Runtime::UI::Theme {

namespace {
struct State {
    // Not owning: whoever holds the shared_ptr keeps the registration alive, and its destructor
    // takes the entry out through Dispose.
    std::vector<UiThemeResolver::Registration*> registrations;
    std::uint64_t order = 0;
    Engine::Event<> changed;
};
State& Registry() {
    static State state;
    return state;
}
} // namespace

UiThemeResolver::Registration::Registration(IUiThemeProvider& provider, std::uint64_t order)
    : provider_(&provider), order_(order) {
    handler_ = provider.ThemeChanged().Add([] { UiThemeResolver::RaiseChanged(); });
}

UiThemeResolver::Registration::~Registration() { Dispose(); }

void UiThemeResolver::Registration::Dispose() {
    // The destructor calls this again after an explicit Dispose; the flag makes that call do
    // nothing.
    if (disposed_) return;
    disposed_ = true;
    handler_.Reset();
    auto& list = Registry().registrations;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return; // the registry was reset meanwhile
    list.erase(it);
    RaiseChanged();
}

// The caller must keep the result, since dropping the last reference unregisters the provider at
// once. The provider itself is held by plain pointer and has to outlive its registration.
std::shared_ptr<UiThemeResolver::Registration> UiThemeResolver::Register(IUiThemeProvider* provider) {
    if (!provider) throw Engine::ArgumentNullError("provider");
    State& state = Registry();
    auto registration = std::make_shared<Registration>(*provider, ++state.order);
    state.registrations.push_back(registration.get());
    RaiseChanged();
    return registration;
}

std::shared_ptr<const UiThemeConfig> UiThemeResolver::Current() {
    const Registration* best = nullptr;
    std::shared_ptr<const UiThemeConfig> bestTheme;
    for (const Registration* registration : Registry().registrations) {
        auto theme = registration->Provider().CurrentTheme();
        // A provider without a theme never hides one that has a theme, whatever its priority.
        if (!theme) continue;
        // Higher priority wins, and among equals the later registration: priorities 5, 0, 5 with
        // orders 1, 2, 3 select the third.
        if (!best || registration->Provider().Priority() > best->Provider().Priority() ||
            (registration->Provider().Priority() == best->Provider().Priority() &&
             registration->Order() > best->Order())) {
            best = registration;
            bestTheme = std::move(theme);
        }
    }
    return bestTheme;
}

std::shared_ptr<const UiThemeConfig> UiThemeResolver::Resolve(const std::shared_ptr<const UiThemeConfig>& themeOverride) {
    return themeOverride ? themeOverride : Current();
}

Engine::Event<>& UiThemeResolver::Changed() { return Registry().changed; }

const std::vector<UiThemeResolver::Registration*>& UiThemeResolver::Registrations() { return Registry().registrations; }

// Registrations held by providers are not disposed here; when disposed later, they find no entry
// and raise nothing. Listeners of Changed are dropped too, and numbering starts again at 1.
void UiThemeResolver::Reset() {
    State& state = Registry();
    state.registrations.clear();
    state.order = 0;
    state.changed.Clear();
}

void UiThemeResolver::RaiseChanged() {
    // One faulty listener must not keep the others from restyling.
    Registry().changed.RaiseEach(
        [](const std::exception& error) { Engine::Log::Exception(error, "UiThemeResolver.Changed"); });
}

} // namespace Runtime::UI::Theme
