// Which theme is current, when the registry says so, and how components follow.
#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "UiThemeFixture.h"

namespace {

using namespace Runtime::UI::Theme;
using UiThemeTesting::TestTheme;

// Counts its applications and remembers the theme of the last one.
class RecordingComponent final : public UiThemeComponent {
public:
    int Applied = 0;
    // Borrowed and compared by address; it stays null until a theme is applied.
    const UiThemeConfig* Last = nullptr;

protected:
    void ApplyTheme(const UiThemeConfig& theme) override {
        ++Applied;
        Last = &theme;
    }
};

// Hands a component fixed answers from an application that is in the editor but not playing. Focus
// and pause share one event, which nothing here raises.
class NotPlaying final : public Engine::IApplication {
public:
    const std::string& PersistentDataPath() override { return text_; }
    const std::string& Version() const override { return text_; }
    bool IsEditor() const override { return true; }
    bool IsAndroid() const override { return false; }
    bool IsMobilePlatform() const override { return false; }
    bool IsDebugBuild() const override { return true; }
    bool IsPlaying() const override { return false; }
    const std::string& SystemLanguage() const override { return text_; }
    bool IsFocused() const override { return true; }
    bool IsPaused() const override { return false; }
    bool IsQuitting() const override { return false; }
    Engine::Event<bool>& FocusChanged() override { return focus_; }
    Engine::Event<bool>& PauseChanged() override { return focus_; }
    Engine::Event<>& Quitting() override { return quit_; }
    bool OpenURL(const std::string&) override { return false; }
    bool SetClipboard(const std::string&) override { return false; }
    std::string Clipboard() const override { return {}; }

private:
    std::string text_ = "en";
    Engine::Event<bool> focus_;
    Engine::Event<> quit_;
};

class UiThemeResolverTest : public UiThemeTesting::ThemeFixture {
protected:
    // Set up while inactive, so joining raises Changed once, for the registration.
    UiThemeProvider& Provider(const std::shared_ptr<const UiThemeConfig>& theme, int priority = 0) {
        auto& go = scene->CreateGameObject("Provider");
        go.SetActive(false);
        auto& provider = go.AddComponent<UiThemeProvider>();
        provider.SetPriority(priority);
        provider.SetTheme(theme);
        go.SetActive(true);
        return provider;
    }
    // Counts only what the action raises, since the subscription lives from just before the call
    // until the return. `counting` is declared after `raised` and so is destroyed first, which
    // keeps the handler's reference valid.
    int CountChanged(const std::function<void()>& action) {
        int raised = 0;
        const Engine::Subscription counting = UiThemeResolver::Changed().Add([&raised] { ++raised; });
        action();
        return raised;
    }

    // Three themes with no asset in common, so an edit to one can't reach another. googletest
    // builds them anew for each test.
    TestTheme a{true}, b{true}, c{false};
};

// Both providers have priority 0, so the order decides: a has 1 and b has 2. Disabling b's
// provider ends its registration, and a is current again without any call on its own provider.
TEST_F(UiThemeResolverTest, TheLaterOfEqualPrioritiesWinsAndTheEarlierReturnsWhenItLeaves) {
    Provider(a.Theme);
    UiThemeProvider& later = Provider(b.Theme);
    EXPECT_EQ(UiThemeResolver::Current(), b.Theme);
    EXPECT_EQ(CountChanged([&] { later.SetEnabled(false); }), 1);
    EXPECT_EQ(UiThemeResolver::Current(), a.Theme);
    // Enabled again it registers anew, with a larger order.
    later.SetEnabled(true);
    EXPECT_EQ(UiThemeResolver::Current(), b.Theme);
}

// Priority is compared before order: 5 with order 1 beats 0 with order 2.
TEST_F(UiThemeResolverTest, AHigherPriorityRegisteredFirstBeatsALaterLowerOne) {
    Provider(a.Theme, 5);
    Provider(b.Theme, 0);
    EXPECT_EQ(UiThemeResolver::Current(), a.Theme);
}

// Had the empty provider counted, its priority 3 would beat 0 and leave no current theme. Once it
// has a theme, the same priority makes it win.
TEST_F(UiThemeResolverTest, AProviderWithoutAThemeIsIgnoredUntilItGetsOne) {
    Provider(a.Theme);
    UiThemeProvider& empty = Provider(nullptr, 3);
    EXPECT_EQ(UiThemeResolver::Current(), a.Theme);
    EXPECT_EQ(CountChanged([&] { empty.SetTheme(b.Theme); }), 1);
    EXPECT_EQ(UiThemeResolver::Current(), b.Theme);
    EXPECT_EQ(CountChanged([&] { empty.SetTheme(b.Theme); }), 0) << "the same theme changes nothing";
}

TEST_F(UiThemeResolverTest, OrdersCountUpFromOneAndADoubleDisposeRaisesOnce) {
    UiThemeProvider& provider = Provider(a.Theme);
    ASSERT_EQ(UiThemeResolver::Registrations().size(), 1u);
    EXPECT_EQ(UiThemeResolver::Registrations()[0]->Order(), 1u);
    // Disabling ends the provider's own registration, so the one made by hand next is alone in the
    // registry. It gets order 2, not 1: an order isn't used again even when the registry is empty.
    provider.SetEnabled(false);
    auto registration = UiThemeResolver::Register(&provider);
    EXPECT_EQ(registration->Order(), 2u);
    // The first Dispose removes the registration and raises Changed; the second finds nothing to
    // remove.
    EXPECT_EQ(CountChanged([&] {
                  registration->Dispose();
                  registration->Dispose();
              }),
              1);
    EXPECT_TRUE(UiThemeResolver::Registrations().empty());
}

TEST_F(UiThemeResolverTest, RegisterWithoutAProviderFailsNamingIt) {
    try {
        UiThemeResolver::Register(nullptr);
        // Reached only if nothing was thrown. An exception of another type passes the catch and
        // fails the test as well.
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_NE(std::string(error.what()).find("provider"), std::string::npos) << error.what();
    }
}

TEST_F(UiThemeResolverTest, EditingTheCurrentPaletteReappliesEveryEnabledComponent) {
    Provider(a.Theme);
    std::vector<RecordingComponent*> components;
    for (int i = 0; i < 3; ++i) components.push_back(&Ui(Canvas(), "C").AddComponent<RecordingComponent>());
    components[2]->SetEnabled(false);
    // Components apply the theme as they are enabled, so the counts go back to zero to show only
    // what the edit causes.
    for (auto* component : components) component->Applied = 0;
    // The edit raises one Changed however many components listen.
    EXPECT_EQ(CountChanged([&] { a.Palette->Set(UiColorToken::Accent, {1, 1, 0, 1}); }), 1);
    EXPECT_EQ(components[0]->Applied, 1);
    EXPECT_EQ(components[1]->Applied, 1);
    EXPECT_EQ(components[2]->Applied, 0) << "a disabled component catches up when enabled";
    components[2]->SetEnabled(true);
    EXPECT_EQ(components[2]->Applied, 1);
    // A sub-asset replaced in the theme is observed from then on.
    auto palette = std::make_shared<UiPaletteConfig>();
    // The replacement runs outside the count, so whatever Configure raises isn't part of the 1
    // expected below.
    a.Theme->Configure(palette, a.Typography, a.Metrics, a.Buttons, a.Panels, a.Slots, a.Bars, a.Widgets);
    EXPECT_EQ(CountChanged([&] { palette->Set(UiColorToken::Text, {0, 0, 0, 1}); }), 1);
}

TEST_F(UiThemeResolverTest, AnOverrideThemeWinsButReappliesOnEveryResolverChange) {
    Provider(a.Theme);
    auto& component = Ui(Canvas(), "C").AddComponent<RecordingComponent>();
    component.SetThemeOverride(c.Theme);
    EXPECT_EQ(component.Last, c.Theme.get());
    component.Applied = 0;
    // The override hides b from the component, yet the change of current theme still makes it
    // apply once, with c.
    Provider(b.Theme);
    EXPECT_EQ(component.Applied, 1);
    EXPECT_EQ(component.Last, c.Theme.get());
    // No provider holds c, so this second application can come only from the component's own watch
    // on its override.
    c.Palette->Set(UiColorToken::Panel, {0, 0, 0, 1});
    EXPECT_EQ(component.Applied, 2) << "the override's own assets are observed";
}

TEST_F(UiThemeResolverTest, OutsidePlayOnlyExplicitApplicationsHappen) {
    Provider(a.Theme);
    NotPlaying application;
    auto& go = Ui(Canvas(), "C");
    // The component must get the application before it is enabled; otherwise enabling would apply
    // the theme as in play and the 0 below would fail.
    go.SetActive(false);
    auto& component = go.AddComponent<RecordingComponent>();
    component.Construct(&application);
    go.SetActive(true);
    EXPECT_EQ(component.Applied, 0);
    component.ApplyThemeNow();
    EXPECT_EQ(component.Applied, 1);
    // The flag is static and outlives this component, so it must go back to false or later tests
    // would apply themes outside play. While it is on, registering b adds the second application.
    UiThemeComponent::SetApplyInEditMode(true);
    Provider(b.Theme);
    UiThemeComponent::SetApplyInEditMode(false);
    EXPECT_EQ(component.Applied, 2);
}

TEST_F(UiThemeResolverTest, WithoutProvidersNothingIsCurrentAndNothingIsApplied) {
    auto& component = Ui(Canvas(), "C").AddComponent<RecordingComponent>();
    EXPECT_EQ(UiThemeResolver::Current(), nullptr);
    // Even an explicit call has nothing to apply when there is no theme, while Resolve returns the
    // theme it is handed without needing a provider.
    component.ApplyThemeNow();
    EXPECT_EQ(component.Applied, 0);
    EXPECT_EQ(UiThemeResolver::Resolve(a.Theme), a.Theme);
}

} // namespace
