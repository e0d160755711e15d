#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Event.h"
#include "Runtime/UI/Theme/IUiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeConfig.h"

namespace Runtime::UI::Theme {

// The one current theme of the whole UI, chosen among the registered providers: the
// highest priority wins, and among equal priorities the one registered last. Changed is
// raised whenever the answer may have changed. Process-wide; main thread only.
class UiThemeResolver {
public:
    // A provider's place in the registry; disposing it (or dropping its last copy) takes
    // the provider out and raises Changed, once.
    class Registration final {
    public:
        Registration(IUiThemeProvider& provider, std::uint64_t order);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        IUiThemeProvider& Provider() const { return *provider_; }
        std::uint64_t Order() const { return order_; }
        bool IsDisposed() const { return disposed_; }
        void Dispose();

    private:
        IUiThemeProvider* provider_;
        std::uint64_t order_;
        Engine::Subscription handler_;
        bool disposed_ = false;
    };

    // Fails with ArgumentNullError("provider") for none. Raises Changed.
    static std::shared_ptr<Registration> Register(IUiThemeProvider* provider);
    // Worked out afresh at every call; null when no registered provider has a theme.
    static std::shared_ptr<const UiThemeConfig> Current();
    // The override when set, else Current().
    static std::shared_ptr<const UiThemeConfig> Resolve(const std::shared_ptr<const UiThemeConfig>& themeOverride);
    static Engine::Event<>& Changed();
    // The live registrations, in the order they were made.
    static const std::vector<Registration*>& Registrations();

    // Forgets every registration and handler and restarts the order (a fresh process).
    static void Reset();

private:
    static void RaiseChanged();
};

} // namespace Runtime::UI::Theme
