/*
 * Drives a settings window inside a running scene with scripted mouse, finger and key input, and
 * checks what it shows, what it writes to the settings service and which pause, control and cursor
 * scopes it holds. The fixture registers a scene builder that puts a HUD, a main menu and the
 * settings window on one canvas; a test sets its flags and screen size first, then loads the scene
 * and steps the host frame by frame. Settings pass through a counting wrapper around the real
 * service, so writes, resets and change notices can be told apart. A derived fixture builds
 * further bare views to check layout sums and the record of controls. Screen, pause, language,
 * advert and menu state is shared by the whole process, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Localization/LanguageSelector.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/SettingsWindowLayout.h"
#include "Runtime/UI/Windows/SettingsWindowViewBuilder.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using namespace Runtime::UI::Windows;
using Engine::UI::RectTransform;
using Runtime::AnalyticsIntegration::AdsRuntime;
using Runtime::Localization::GameLocalization;
using Runtime::UI::Theme::FlatNavyUiTheme;
using Runtime::UI::Theme::UiButtonThemeComponent;
using Runtime::UI::Theme::UiButtonVariant;
namespace Settings = Infrastructure::Services::Settings;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
using Builder = SettingsWindowViewBuilder;

// A run that is never over: the answers are constants and the commands do nothing, so the main
// menu can be constructed without a real run behind it.
class FakeGameOver final : public Runtime::GameOver::IGameOverService {
public:
    bool IsGameOver() const override { return false; }
    int DefeatDayIndex() const override { return 0; }
    void TriggerGameOver() override {}
    PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
    bool CanGiveSecondChance() const override { return false; }
    bool TryGiveSecondChance() override { return false; }
    void RestartRun() override {}
};

// Reports three quality levels with the highest, 2, as the current one; the reset test expects the
// service to come back to that level.
struct ThreeLevels final : Settings::IGameSettingsApplier {
    int CurrentQualityLevel() const override { return 2; }
    int QualityLevelCount() const override { return 3; }
    // Keeps only the latest snapshot, which is how the quality test sees that a pressed level got
    // past the service to the applier.
    void Apply(const Settings::GameSettingsSnapshot& snapshot) override { applied = snapshot; }
    Settings::GameSettingsSnapshot applied;
};

// The real settings service, counting who calls it; it can report a quality level of its own.
class CountingSettings final : public Settings::IGameSettingsService {
public:
    // Passes the inner service's notice on through this object's own event. The count goes up
    // before the event is raised, so a listener already sees the new number. The lambda holds
    // this, so the object has to stay where it was built.
    explicit CountingSettings(Settings::GameSettingsService& inner) : inner_(inner) {
        changed_ = inner.Changed().Add([this] {
            ++changes;
            changed.Raise();
        });
    }
    // Counts notices from the inner service, not calls: a setter that alters nothing can raise
    // setterCalls and leave this alone.
    int changes = 0;
    // Includes calls the test itself makes through the wrapper, so a test takes a baseline before
    // it looks for writes made by the window.
    int setterCalls = 0;
    int resets = 0;
    // When set, it replaces only what QualityLevel answers. Writes still reach the inner service,
    // and no change notice is raised, so the window has to be refreshed by hand to see it.
    std::optional<int> reportedQuality;
    Engine::Event<> changed;

    Engine::Event<>& Changed() override { return changed; }
    float MasterVolume() const override { return inner_.MasterVolume(); }
    float EffectsVolume() const override { return inner_.EffectsVolume(); }
    float AmbienceVolume() const override { return inner_.AmbienceVolume(); }
    float MusicVolume() const override { return inner_.MusicVolume(); }
    bool IsMuted() const override { return inner_.IsMuted(); }
    float LookSensitivity() const override { return inner_.LookSensitivity(); }
    // An empty override falls through to the inner service's level; 0 is a real override, as the
    // optional tells it apart from empty.
    int QualityLevel() const override { return reportedQuality.value_or(inner_.QualityLevel()); }
    int QualityLevelCount() const override { return inner_.QualityLevelCount(); }
    // The comma operator counts first and forwards second, so the count is already right when the
    // change notice from the inner call reaches a listener. The other setters work the same way.
    void SetMasterVolume(float v) override { ++setterCalls, inner_.SetMasterVolume(v); }
    void SetEffectsVolume(float v) override { ++setterCalls, inner_.SetEffectsVolume(v); }
    void SetAmbienceVolume(float v) override { ++setterCalls, inner_.SetAmbienceVolume(v); }
    void SetMusicVolume(float v) override { ++setterCalls, inner_.SetMusicVolume(v); }
    void SetMuted(bool v) override { ++setterCalls, inner_.SetMuted(v); }
    void SetLookSensitivity(float v) override { ++setterCalls, inner_.SetLookSensitivity(v); }
    void SetQualityLevel(int v) override { ++setterCalls, inner_.SetQualityLevel(v); }
    // Counted apart from the setters, so a test can show that a reset went through as one call
    // with no setter beside it.
    void ResetToDefaults() override { ++resets, inner_.ResetToDefaults(); }

private:
    // Held by reference: the inner service must outlive this wrapper.
    Settings::GameSettingsService& inner_;
    Engine::Subscription changed_;
};


// A raw string, so the JSON quotes need no escapes. The quality entry differs in all three
// languages, which lets the language test tell from one label which language is in force.
constexpr const char* Catalogue = R"({"entries": [
  {"key": "t.quality", "ru": "КАЧЕСТВО ГРАФИКИ", "en": "GRAPHICS QUALITY", "zh": "画质"},
  {"key": "t.back", "ru": "Вернуться в игру", "en": "Back to game", "zh": "返回游戏"}
]})";

// Corners 0 and 2 are opposite, so their mean is the middle whatever the pivot is. The result can
// be used directly as a pointer position on the overlay canvas. The component's object must have a
// RectTransform.
glm::vec2 Centre(const Engine::Component& component) {
    const auto corners = component.GetComponent<RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// World (overlay: screen) rectangle of a component's object: left, bottom, right, top.
glm::vec4 Box(const Engine::Component& component) {
    // In the returned vector x and z are the left and right edges, y and w the bottom and top; the
    // middle height is therefore (y + w) / 2.
    const auto corners = component.GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// The Gameplay scene's windows in small: a HUD with its touch menu button, the main menu
// with its settings button and the settings window built by the view builder, on an
// overlay canvas with the real event system and scripted input.
class SettingsWindowTest : public ::testing::Test {
protected:
    // The scene is only registered here and gets built when Start loads it. That gap is what lets
    // a test set garden, breakView or another screen size before Build reads them.
    void SetUp() override {
        Engine::Screen::SetSize(1600, 900);
        Runtime::Environment::SimulationPause::Reset();
        AdsRuntime::ResetStatics();
        GardenMainMenu::ResetSession();
        resources.AddText(GameLocalization::CatalogResource, Catalogue);
        GameLocalization::Reset();
        // The language choice is written to the fixture's own stored settings, which the language
        // test reads back directly.
        GameLocalization::Configure({&resources, &stored, nullptr});
        // The Russian captions expected by the way-in test depend on this starting language.
        GameLocalization::Select(GameLocalization::Russian);
        // Records the address instead of opening anything, and reports it as handled.
        application.SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        script = std::make_shared<Engine::ScriptedInputBackend>();
        // The fixture keeps its share of the backend so that tests can go on scheduling events
        // after the input system has taken it.
        Engine::InputSystem::Install(host, script);
        // Build runs on each load of this scene and overwrites the canvas, window and controller
        // pointers, so a pointer copied out before a second Start must not be used after it.
        host.Scenes().Register("Garden", [this](Engine::Scene& scene) { Build(scene); });
        // An empty scene to leave for, so that the Garden objects are torn down while a window is
        // still open.
        host.Scenes().Register("Elsewhere", [](Engine::Scene&) {});
    }
    // Besides clearing shared state, this takes the resources and stored settings away from the
    // localization: both are members of this fixture, and the pointers given in SetUp would dangle
    // once it is gone.
    void TearDown() override {
        AdsRuntime::ResetStatics();
        Runtime::Environment::SimulationPause::Reset();
        GardenMainMenu::ResetSession();
        GameLocalization::Reset();
        GameLocalization::Configure({});
        Engine::Screen::Reset();
    }

    // The order matters: the canvas comes first because Stretched parents to it, the windows next,
    // then the controller that lists them, and last the Construct calls, which need that
    // controller.
    void Build(Engine::Scene& scene) {
        Engine::UI::UiFactory::CreateEventSystem(scene);
        canvas = &Engine::UI::UiFactory::CreateCanvas(scene, "Canvas");

        Engine::GameObject& hudObject = Stretched("HUD");
        hud = &hudObject.AddComponent<MainWindow>();
        hud->mobileSettingsButton =
            &Builder::CreateButton("Menu", hudObject, "МЕНЮ", {20, -20}, {100, 100}, Builder::Alignment::MiddleCenter, false, false);

        Engine::GameObject& menuObject = Stretched("Menu");
        menu = &menuObject.AddComponent<GardenMainMenu>();
        menu->SettingsButton = &Builder::CreateButton("Settings", menuObject, "НАСТРОЙКИ", {600, -400}, {300, 80},
                                                      Builder::Alignment::MiddleCenter, false, false);

        Engine::GameObject& windowObject = Stretched("Settings Window");
        // The garden flag picks the other design: the fit component is added here, and a
        // GardenFrame child further down gives the garden tests something to measure against.
        if (garden) windowObject.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        window = &windowObject.AddComponent<SettingsWindow>();
        auto& rect = *windowObject.GetComponent<RectTransform>();
        // The builder creates the controls under this rectangle and returns pointers to them;
        // ConfigureView later hands those to the window.
        const SettingsWindowViewBindings view = Builder::Build(rect);
        if (garden) Engine::UI::UiFactory::CreateUiObject("GardenFrame", windowObject);
        // This button and the three after it are not in the builder's record, so they are made
        // here and assigned by hand. Keep the object name: the layout arranges the bottom row
        // differently when a child called MainMenuButton is present. The size given here is
        // provisional.
        window->mainMenuButton = &Builder::CreateButton("MainMenuButton", windowObject, "ГЛАВНОЕ МЕНЮ", {0, 0},
                                                        {100, 40}, Builder::Alignment::MiddleCenter, false, false);
        window->adPreferencesButton = &Builder::CreateButton("AdPreferencesButton", windowObject, "РЕКЛАМА", {0, 0},
                                                             {100, 40}, Builder::Alignment::MiddleCenter, false, false);
        window->testAdButton = &Builder::CreateButton("TestAdButton", windowObject, "ТЕСТ", {0, 0}, {100, 40},
                                                      Builder::Alignment::MiddleCenter, false, false);
        window->communityButton = &Builder::CreateButton("CommunityButton", windowObject, "", {0, 0}, {80, 80},
                                                         Builder::Alignment::MiddleCenter, false, false);
        // The community test expects this child's image, not the button's own, to become the
        // button's target graphic.
        Engine::UI::UiFactory::CreateUiObject("CommunityIcon", window->communityButton->GetGameObject())
            .AddComponent<Engine::UI::Image>();
        auto links = std::make_shared<GardenLinksConfig>();
        links->CommunityUrl = "https://community.example/garden";
        window->Links = links;
        window->ConfigureView(view);
        // Has to follow ConfigureView, which would fill the field again. It leaves exactly one
        // control missing when the window wakes and checks its view.
        if (breakView) window->muteToggle = nullptr;

        controller = &scene.CreateGameObject("Windows").AddComponent<WindowsController>();
        // The window list is filled before the controller wakes; a window whose view turns out to
        // be incomplete is expected to be gone from it afterwards.
        controller->windows = {menu, hud, window};
        controller->initialWindow = hud;
        // What the scene's container does before anything wakes.
        hud->Construct(&input, nullptr, nullptr, controller, nullptr);
        menu->Construct(*controller, controls, cursor, clock, gameOver, nullptr, &host.Scenes(), nullptr);
        // The window gets the counting wrapper, not the service itself, so whatever it writes is
        // counted. Handing it the inner service would make the write checks pass without proving
        // anything.
        window->Construct(settings, input, *controller, controls, cursor, clock, &application);
    }
    // Anchors on the parent's two opposite corners with zero offsets make the object fill the
    // canvas at any screen size. The canvas must already exist.
    Engine::GameObject& Stretched(const std::string& name) {
        Engine::GameObject& object = Engine::UI::UiFactory::CreateUiObject(name, *canvas);
        auto& rect = *object.GetComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        return object;
    }

    // Set flags and screen size before calling this, since Build reads the flags during the load.
    // The single frame lets the new scene run once before the test touches it.
    void Start() {
        host.Scenes().LoadScene("Garden");
        Frame();
    }
    void Frame() { host.Step(1.0f / 60.0f); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // One pointer, the mouse or the first finger, each step in its own frame.
    void Down(glm::vec2 at, bool finger) {
        // The event is scheduled for the coming frame and that frame is then run, so the window
        // has already reacted when the helper returns. The finger has id 0 here and in the move
        // and release helpers; the ids must agree for them to be one touch.
        const int f = script->NextFrame();
        if (finger) script->TouchBegan(f, 0, at);
        else script->MoveMouseTo(f, at).MouseButtonDown(f, 0);
        Frame();
    }
    // Changes no button state: after Down and before Up it is a drag, otherwise only a mouse move.
    void MoveTo(glm::vec2 at, bool finger) {
        const int f = script->NextFrame();
        if (finger) script->TouchMoved(f, 0, at);
        else script->MoveMouseTo(f, at);
        Frame();
    }
    void Up(glm::vec2 at, bool finger) {
        const int f = script->NextFrame();
        if (finger) script->TouchEnded(f, 0, at);
        else script->MoveMouseTo(f, at).MouseButtonUp(f, 0);
        Frame();
    }
    // Takes two frames, and measures the centre once before the press, so a layout change between
    // press and release does not move the pointer. The target has to be active and uncovered at
    // its centre.
    void Tap(const Engine::Component& target, bool finger = false) {
        const glm::vec2 at = Centre(target);
        Down(at, finger);
        Up(at, finger);
    }
    void Esc() {
        script->PressKey(script->NextFrame(), Engine::KeyCode::Escape);
        Frame();
    }
    std::string CloseLabel() const {
        return window->closeButton->GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true)->Text();
    }
    // Not the opposite of the next helper. With one scope of three held this is false and the
    // other true, so an open window is checked with this one and a closed window with a false
    // answer from the other, which catches a partial release.
    bool HoldsAllScopes() const {
        return window->Scopes().HoldsPause() && window->Scopes().HoldsControlLock() && window->Scopes().HoldsCursor();
    }
    bool HoldsAnyScope() const {
        return window->Scopes().HoldsPause() || window->Scopes().HoldsControlLock() || window->Scopes().HoldsCursor();
    }
    // A slash in the path steps down a level, as in LanguageRow/Chinese. The result is
    // dereferenced unchecked, so the child has to exist.
    RectTransform& Child(const std::string& path) const {
        return *window->GetTransform().Find(path)->GetGameObject().GetComponent<RectTransform>();
    }
    Engine::UI::Button& LanguageButton(const std::string& name) const {
        return *window->GetTransform().Find("LanguageRow/" + name)->GetGameObject().GetComponent<Engine::UI::Button>();
    }

    // Read once, while the scene is built; changing it later has no effect until the next Start.
    bool garden = false;
    bool breakView = false;
    // Members are built in this order and destroyed in reverse, so each one stands after what it
    // refers to: application after fileSystem, controls after input, store after stored, service
    // after store and applier, settings after service. Moving settings above service would make it
    // subscribe to an object not yet built.
    Engine::Host host;
    Engine::LocalFileSystem fileSystem;
    Engine::Application application{fileSystem, Engine::ApplicationOptions{}};
    std::vector<std::string> opened;
    std::shared_ptr<Engine::ScriptedInputBackend> script;
    Engine::MemoryResources resources;
    Engine::MemoryStoredSettings stored;
    Infrastructure::Services::Inputs::PCInput input;
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    // The callback does nothing, so locking the cursor in a test leaves the machine's real cursor
    // alone.
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    FakeGameOver gameOver;
    Settings::PreferencesGameSettingsStore store{stored};
    ThreeLevels applier;
    Settings::GameSettingsService service{&store, &applier};
    CountingSettings settings{service};
    // This and the pointers below are not owned: the scene owns the objects. They are null before
    // Start and stale once another scene has replaced Garden.
    Engine::GameObject* canvas = nullptr;
    MainWindow* hud = nullptr;
    GardenMainMenu* menu = nullptr;
    SettingsWindow* window = nullptr;
    WindowsController* controller = nullptr;
};

// All eight combinations run in one loaded scene, so a scope or a flag left over from one case
// would show up in the next.
TEST_F(SettingsWindowTest, EachWayInShowsItsLabelsAndEachWayOutLeadsBack) {
    enum class In { HudEscape, HudTouchButton, MenuButton };
    enum class Out { Escape, BackButton, HeaderCross, MainMenuButton };
    struct Case {
        const char* Name;
        In way;
        Out exit;
        bool FromMenu;
    };
    const Case cases[] = {
        {"Esc on the HUD, Esc again", In::HudEscape, Out::Escape, false},
        {"Esc on the HUD, the back button", In::HudEscape, Out::BackButton, false},
        {"the touch menu button, a tap on back", In::HudTouchButton, Out::BackButton, false},
        {"the touch menu button, the header cross", In::HudTouchButton, Out::HeaderCross, false},
        {"Esc on the HUD, the main-menu button", In::HudEscape, Out::MainMenuButton, false},
        {"the menu's settings button, Esc", In::MenuButton, Out::Escape, true},
        {"the menu's settings button, the back button", In::MenuButton, Out::BackButton, true},
        {"the menu's settings button, the header cross", In::MenuButton, Out::HeaderCross, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case first goes back to its starting window. The menu is cast to WindowBase so that
        // both arms of the conditional have one type; the HUD pointer then converts by itself.
        controller->Open(static_cast<IWindow*>(c.way == In::MenuButton ? static_cast<WindowBase*>(menu) : hud));
        Frame();
        switch (c.way) {
        case In::HudEscape: Esc(); break;
        case In::HudTouchButton: Tap(*hud->mobileSettingsButton, true); break;
        case In::MenuButton: Tap(*menu->SettingsButton); break;
        }
        // Esc opened it in that frame and did not close it again.
        ASSERT_EQ(controller->CurrentWindow(), window);
        // Beyond being current, the window must hold all three scopes, and the pause must have
        // reached the shared simulation state.
        EXPECT_TRUE(window->IsOpen());
        EXPECT_TRUE(HoldsAllScopes());
        EXPECT_TRUE(Runtime::Environment::SimulationPause::IsPaused());
        EXPECT_EQ(CloseLabel(), c.FromMenu ? "В главное меню" : "Вернуться в игру");
        EXPECT_EQ(window->mainMenuButton->GetGameObject().ActiveSelf(), !c.FromMenu);
        // One more frame without a key: the window must stay open once the press that opened it
        // has passed.
        Frame();
        EXPECT_TRUE(window->IsOpen());

        switch (c.exit) {
        case Out::Escape: Esc(); break;
        case Out::BackButton: Tap(*window->closeButton); break;
        // Raised directly instead of tapped: the layout test at the end expects the header cross
        // to be inactive in the plain design, so a pointer would not reach it.
        case Out::HeaderCross: window->headerCloseButton->OnClick().Raise(); break;
        case Out::MainMenuButton: Tap(*window->mainMenuButton); break;
        }
        // The window leads back to where it was opened from, except that the main-menu button goes
        // to the menu even when the HUD opened it.
        const bool toMenu = c.FromMenu || c.exit == Out::MainMenuButton;
        EXPECT_EQ(controller->CurrentWindow(), toMenu ? static_cast<IWindow*>(menu) : static_cast<IWindow*>(hud));
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(HoldsAnyScope());
        // The key that closed it does not open it again from the HUD in the same frame.
        Frame();
        EXPECT_FALSE(window->IsOpen());
    }
}

TEST_F(SettingsWindowTest, TheCommunityButtonShowsOnlyItsIconAndOpensTheChannel) {
    Start();
    controller->Open<SettingsWindow>();
    Frame();
    auto* icon = window->communityButton->GetTransform().Find("CommunityIcon")->GetGameObject().GetComponent<Engine::UI::Image>();
    EXPECT_EQ(window->communityButton->TargetGraphic(), icon);
    // The button's own image is fully transparent, yet the tap below still has to land on the
    // button; seeing and hitting are kept on separate images.
    EXPECT_EQ(window->communityButton->GetComponent<Engine::UI::Image>()->GetColor().a, 0.0f);
    // Build gave the icon no size, so 64 by 64 has to come from the window's own setup.
    EXPECT_EQ(icon->GetComponent<RectTransform>()->SizeDelta(), glm::vec2(64, 64));
    Tap(*window->communityButton);
    // Comparing the whole list also proves that one tap opens the address once, not twice.
    EXPECT_EQ(opened, std::vector<std::string>{"https://community.example/garden"});
}

TEST_F(SettingsWindowTest, ScopesAreHeldExactlyWhileOpenAndNoneOutliveTheScene) {
    Start();
    EXPECT_FALSE(HoldsAnyScope());
    // No frame is run between opening and checking: the scopes must be taken and released inside
    // the Open calls themselves.
    controller->Open<SettingsWindow>();
    EXPECT_TRUE(HoldsAllScopes());
    controller->Open<MainWindow>();
    EXPECT_FALSE(HoldsAnyScope());
    EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused());
    controller->Open<SettingsWindow>();
    ASSERT_TRUE(Runtime::Environment::SimulationPause::IsPaused());
    // Leaves while the window is open. The pause is shared state that outlives the scene, so
    // unless it is released on teardown the next scene would start frozen. The window pointer is
    // stale from here on, so only the shared state is read.
    host.Scenes().LoadScene("Elsewhere");
    Frame();
    EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused());
}

TEST_F(SettingsWindowTest, LabelsShowPercentAndTwoDecimalsInTheLanguage) {
    struct Case {
        float Volume;
        const char* Percent;
    };
    // The middle values fix the rounding. 0.125 is exactly 12.5 percent and shows 12, where
    // rounding halves up would give 13; 0.135 shows 14, where cutting off the fraction would give
    // 13.
    const Case volumes[] = {{0.5f, "50%"}, {0.125f, "12%"}, {0.135f, "14%"}, {1.0f, "100%"}, {0.0f, "0%"}};
    struct Sensitivity {
        float Value;
        const char* Language;
        const char* Shown;
    };
    // Russian takes a decimal comma, English and Chinese a point, and trailing zeros stay, so 3
    // shows as 3.00.
    const Sensitivity sensitivities[] = {
        {0.25f, "en", "0.25"}, {0.25f, "ru", "0,25"}, {3.0f, "en", "3.00"}, {1.0f, "ru", "1,00"}, {1.0f, "zh", "1.00"}};
    Start();
    controller->Open<SettingsWindow>();
    for (const Case& c : volumes) {
        SCOPED_TRACE(c.Percent);
        // Set from outside the window, with no frame before the checks: the change notice alone
        // has to update both label and slider.
        settings.SetMasterVolume(c.Volume);
        settings.SetMusicVolume(c.Volume);
        EXPECT_EQ(window->masterVolumeValue->Text(), c.Percent);
        EXPECT_EQ(window->musicVolumeValue->Text(), c.Percent);
        EXPECT_FLOAT_EQ(window->masterVolumeSlider->Value(), c.Volume);
    }
    for (const Sensitivity& c : sensitivities) {
        SCOPED_TRACE(c.Shown);
        GameLocalization::SetPreviewLanguage(c.Language);
        settings.SetLookSensitivity(c.Value);
        // Neighbouring rows repeat a value in another language, such as 0.25 in English and then
        // Russian. The setter then has nothing new to announce, so the label is refreshed
        // explicitly.
        window->RefreshValues();
        EXPECT_EQ(window->lookSensitivityValue->DisplayedText(), c.Shown);
    }
}

TEST_F(SettingsWindowTest, QualityButtonsMarkTheLevelAndSendExactlyThreeLevels) {
    Start();
    controller->Open<SettingsWindow>();
    Frame();
    // A level counts as marked when its graphic has exactly the theme's selected accent. The cast
    // expects the target graphic to be an Image.
    const auto marked = [this](Engine::UI::Button* button) {
        return dynamic_cast<Engine::UI::Image*>(button->TargetGraphic())->GetColor() == FlatNavyUiTheme::AccentSelected();
    };
    struct Case {
        const char* Name;
        int Reported;
        bool Low, Medium, High;
    };
    const Case cases[] = {
        {"low", 0, true, false, false},
        {"medium", 1, false, true, false},
        {"high", 2, false, false, true},
        {"a fourth level shows as high", 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The override raises no notice, hence the refresh on the next line. The value 3 lies
        // above the top level of 2 and must fall on the high button instead of marking none.
        settings.reportedQuality = c.Reported;
        window->RefreshValues();
        EXPECT_EQ(marked(window->lowQualityButton), c.Low);
        EXPECT_EQ(marked(window->mediumQualityButton), c.Medium);
        EXPECT_EQ(marked(window->highQualityButton), c.High);
    }
    // Without this the wrapper would keep answering 3, and the presses below would never move the
    // mark.
    settings.reportedQuality.reset();

    // The buttons send 0, 1 and 2: the engine's three levels.
    struct Press {
        Engine::UI::Button* Button;
        int Level;
    };
    // The levels run 0, 1, 2, so each press after the first is a real change, and the last one
    // leaves the high button chosen for the repeated press further down.
    for (const Press& p : {Press{window->lowQualityButton, 0}, Press{window->mediumQualityButton, 1},
                           Press{window->highQualityButton, 2}}) {
        SCOPED_TRACE(p.Level);
        Tap(*p.Button);
        // Three stages are checked per press: the service took the level, the applier received it,
        // and the window marked the button.
        EXPECT_EQ(service.QualityLevel(), p.Level);
        EXPECT_EQ(applier.applied.QualityLevel, p.Level);
        EXPECT_TRUE(marked(p.Button));
    }
    // Pressing the button already chosen changes nothing.
    const int changes = settings.changes;
    Tap(*window->highQualityButton);
    EXPECT_EQ(settings.changes, changes);
    EXPECT_TRUE(marked(window->highQualityButton));
}

TEST_F(SettingsWindowTest, SlidersFollowTheMouseAndAFingerAnywhereOnThem) {
    Start();
    controller->Open<SettingsWindow>();
    Frame();
    // The same path is run with the mouse and then a finger. The reset between them matters
    // because the first pass leaves the sensitivity near its top, where the second could pass
    // without doing anything.
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        settings.ResetToDefaults();
        const glm::vec4 box = Box(*window->masterVolumeSlider);
        const float y = (box.y + box.w) * 0.5f;
        // A press at the right end sets it near its maximum; a drag to the left follows.
        settings.SetMasterVolume(0.2f);
        // The pointer goes down 2 units inside the right edge, while the value is 0.2 and the
        // handle far away, so the slider has to jump to the press and not wait for its handle to
        // be grabbed.
        Down({box.z - 2, y}, finger);
        EXPECT_GT(service.MasterVolume(), 0.97f);
        MoveTo({box.x + 2, y}, finger);
        EXPECT_LT(service.MasterVolume(), 0.03f);
        // The value runs along the area the handle moves in, which need not match the slider's
        // full rectangle, so the position for one half is taken from the middle of the handle's
        // parent.
        const glm::vec4 handleArea = Box(*window->masterVolumeSlider->HandleRect()->ParentRect());
        MoveTo({(handleArea.x + handleArea.z) * 0.5f, y}, finger);
        EXPECT_NEAR(service.MasterVolume(), 0.5f, 0.02f);
        Up({(handleArea.x + handleArea.z) * 0.5f, y}, finger);
        // The dragged value is only known to within 0.02, so the label is compared with the
        // window's own formatting of it instead of a fixed text.
        EXPECT_EQ(window->masterVolumeValue->Text(), SettingsWindow::VolumeText(service.MasterVolume()));

        // The sensitivity slider: a press near its top edge still reaches it.
        const glm::vec4 look = Box(*window->lookSensitivitySlider);
        // 3 units below the top edge checks that the whole height takes the press, not only the
        // thin middle.
        Down({look.z - 2, look.w - 3}, finger);
        Up({look.z - 2, look.w - 3}, finger);
        EXPECT_GT(service.LookSensitivity(), 2.9f);
    }
}

TEST_F(SettingsWindowTest, ResetIsOneRefreshWithNoControlWritingBack) {
    Start();
    controller->Open<SettingsWindow>();
    Frame();
    Tap(*window->muteToggle->TargetGraphic());
    EXPECT_TRUE(service.IsMuted());
    // The values set here differ from the ones expected after the reset, so each checked control
    // has to move. These calls count as setter calls too, which is why the baselines are taken
    // after them.
    settings.SetMasterVolume(0.3f);
    settings.SetMusicVolume(0.2f);
    settings.SetLookSensitivity(2.0f);
    settings.SetQualityLevel(0);
    EXPECT_TRUE(window->muteToggle->IsOn());
    const int changes = settings.changes;
    const int setters = settings.setterCalls;
    Tap(*window->resetButton);
    EXPECT_EQ(settings.resets, 1);
    // One notice for the whole reset, not one for each setting.
    EXPECT_EQ(settings.changes, changes + 1);
    // The refresh moves sliders and the toggle. If moving them were treated as user input they
    // would write back to the service, and this count would rise.
    EXPECT_EQ(settings.setterCalls, setters);
    EXPECT_FLOAT_EQ(window->masterVolumeSlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(window->musicVolumeSlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(window->lookSensitivitySlider->Value(), 1.0f);
    EXPECT_FALSE(window->muteToggle->IsOn());
    EXPECT_EQ(window->masterVolumeValue->Text(), "100%");
    EXPECT_EQ(service.QualityLevel(), 2);
    // Values refresh while closed too.
    controller->Open<MainWindow>();
    settings.SetEffectsVolume(0.5f);
    EXPECT_EQ(window->effectsVolumeValue->Text(), "50%");
}

TEST_F(SettingsWindowTest, ABrokenViewIsLeftOutAndNeverPauses) {
    breakView = true;
    // Capturing has to begin before Start, as the error is logged while the scene comes up.
    Engine::CaptureLogScope log;
    Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, SettingsWindow::MissingViewError));
    EXPECT_TRUE(log.Contains("SettingsWindowViewBuilder"));
    EXPECT_TRUE(log.Contains("muteToggle"));
    // Only the missing control may be named, so a control that is present must not appear in the
    // message.
    EXPECT_FALSE(log.Contains("masterVolumeSlider"));
    // The window object itself still exists in the scene; only its entry in the controller's list
    // is gone.
    for (const auto& entry : controller->windows) EXPECT_NE(entry.Get(), static_cast<WindowBase*>(window));
    // Opening it by type and then pressing Escape are the two ways in that remain. Both must leave
    // the HUD current, because pausing for a window that cannot be used would leave the game
    // stuck.
    controller->Open<SettingsWindow>();
    EXPECT_EQ(controller->CurrentWindow(), hud);
    Esc();
    Frame();
    EXPECT_EQ(controller->CurrentWindow(), hud);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused());
}

TEST_F(SettingsWindowTest, LanguageButtonsStoreTheChoiceAndMarkIt) {
    struct Case {
        const char* Button;
        const char* Stored;
        const char* QualityLabel;
    };
    // The order gives each row something to prove. The scene starts in Russian, so English is a
    // change, and Automatic comes straight after Russian, so its English label cannot be left over
    // from the row before.
    const Case cases[] = {
        {"English", "en", "GRAPHICS QUALITY"},
        {"Chinese", "zh", "画质"},
        {"Russian", "ru", "КАЧЕСТВО ГРАФИКИ"},
        {"Automatic", "auto", "GRAPHICS QUALITY"}, // no device language: English
    };
    const char* names[] = {"Automatic", "English", "Russian", "Chinese"};
    Start();
    controller->Open<SettingsWindow>();
    Frame();
    // Looked up once: the same label object must change its text in place with each language.
    const auto* quality = window->GetTransform().Find("QualityLabel")->GetGameObject().GetComponent<Engine::UI::TextLabel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        Tap(LanguageButton(c.Button));
        EXPECT_EQ(stored.GetString(GameLocalization::PreferenceKey), c.Stored);
        EXPECT_EQ(quality->DisplayedText(), c.QualityLabel);
        for (const char* name : names) {
            // The check covers all four buttons, so a forgotten mark on the previous choice fails
            // as surely as a missing new one.
            const auto* theme = LanguageButton(name).GetComponent<UiButtonThemeComponent>();
            EXPECT_EQ(theme->Variant(), std::string(name) == c.Button ? UiButtonVariant::Primary : UiButtonVariant::Secondary)
                << name;
        }
        // Each language keeps its own name whatever the language.
        EXPECT_EQ(LanguageButton("Russian").GetComponentInChildren<Engine::UI::TextLabel>(true)->DisplayedText(), "Русский");
        EXPECT_EQ(LanguageButton("Chinese").GetComponentInChildren<Engine::UI::TextLabel>(true)->DisplayedText(), "简体中文");
    }
    // Written straight to the stored settings, past the buttons, so the selector has to read it
    // again on Refresh. A code that no button stands for marks none of them, not even Automatic.
    stored.SetString(GameLocalization::PreferenceKey, "tlh");
    window->GetTransform().Find("LanguageRow")->GetGameObject().GetComponent<Runtime::Localization::LanguageSelector>()->Refresh();
    for (const char* name : names) {
        EXPECT_EQ(LanguageButton(name).GetComponent<UiButtonThemeComponent>()->Variant(), UiButtonVariant::Secondary) << name;
    }
}

TEST_F(SettingsWindowTest, PrivacyOptionsShowExactlyWhileTheAdvertRuntimeAsksAndTheFormPublishesConsent) {
    using Engine::Ads::Delivery;
    garden = true;
    Start();
    controller->Open<SettingsWindow>();
    Frame();
    auto& privacy = window->adPreferencesButton->GetGameObject();
    EXPECT_FALSE(privacy.ActiveSelf()) << "no runtime";

    // The real runtime over the scripted SDK, whose consent manager first reports no need.
    Runtime::Telemetry::AnalyticsRuntime::ResetConsentStatics();
    auto sdk = std::make_shared<Engine::Ads::ScriptedAdsSdk>();
    Engine::Ads::MemoryTcfConsentStore purposes;
    // This text leads to a refused analytics consent below, and the 1111 written by the form leads
    // to a granted one.
    purposes.Text = "0";
    sdk->Consent = Engine::Ads::ConsentStatus::Obtained;
    sdk->PrivacyOptions = Engine::Ads::PrivacyOptionsStatus::NotRequired;
    // The lambda takes the SDK by reference on purpose: a copied shared pointer inside the SDK's
    // own callback would keep the SDK alive for ever. The answer comes through the worker
    // delivery, so its result is looked for after frames have run, not right after Initialize.
    sdk->OnInitialize = [&sdk] { sdk->AnswerInitialized(Delivery::Worker, true); };
    auto config = std::make_shared<Runtime::AnalyticsIntegration::AdsConfig>();
    config->AndroidAppKey = "test-key";
    // Placed in the persistent scene, so leaving Garden would not remove it; the test destroys it
    // by hand at its end.
    auto& ads = host.Scenes().PersistentScene().CreateGameObject("Ads").AddComponent<AdsRuntime>();
    ads.Initialize(config, {&host.Scenes(), &application, [&sdk] { return sdk.get(); }, &purposes});
    Frame();
    Frame();
    EXPECT_FALSE(privacy.ActiveSelf()) << "not required";
    // An empty optional would mean no answer yet. Here the answer has to be known and negative.
    EXPECT_EQ(Runtime::Telemetry::AnalyticsRuntime::AnalyticsConsent(), std::optional<bool>(false));

    ads.SetPrivacyOptionsRequired(true);
    Frame();
    ASSERT_TRUE(privacy.ActiveSelf()) << "required";
    // World y grows upwards: y of a box is its bottom edge and w its top. The row therefore has to
    // start above the frame's bottom and end below the bottom edges of the back and reset buttons.
    const glm::vec4 row = Box(*window->adPreferencesButton);
    const glm::vec4 frame = Box(Child("GardenFrame"));
    EXPECT_GE(row.x, frame.x);
    EXPECT_LE(row.z, frame.z);
    EXPECT_GE(row.y, frame.y) << "inside the frame";
    EXPECT_LT(row.w, Box(*window->closeButton).y) << "below the bottom row";
    EXPECT_LT(row.w, Box(*window->resetButton).y);

    // The player allows storage on the form: the dismissal re-reads the answer and publishes it.
    sdk->OnShowPrivacyForm = [&sdk, &purposes] {
        purposes.Text = "1111";
        sdk->Deliver(Delivery::Worker, [&sdk] { sdk->FormDismissed.Raise(std::nullopt); });
    };
    // The flag was set by hand above while the SDK still said NotRequired. Bringing the SDK into
    // line makes both agree when the option is expected to be still required after the form
    // closes.
    sdk->PrivacyOptions = Engine::Ads::PrivacyOptionsStatus::Required;
    Tap(*window->adPreferencesButton);
    // Kept in a local so that both iterators given to count belong to the same container.
    const auto calls = sdk->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowPrivacyOptionsForm"), 1);
    Frame();
    EXPECT_FALSE(ads.PrivacyFormShown());
    EXPECT_EQ(Runtime::Telemetry::AnalyticsRuntime::AnalyticsConsent(), std::optional<bool>(true));
    EXPECT_TRUE(ads.PrivacyOptionsRequired());
    EXPECT_FALSE(window->testAdButton->GetGameObject().ActiveSelf());

    ads.SetPrivacyOptionsRequired(false);
    Frame();
    EXPECT_FALSE(privacy.ActiveSelf()) << "required no more";
    EXPECT_FLOAT_EQ(Child("GardenFrame").SizeDelta().y, 830.0f);
    // The runtime holds callbacks and pointers to locals of this test, so it must go before they
    // do; the frame after it lets the destruction take effect.
    Engine::Destroy(ads.GetGameObject());
    Frame();
    Runtime::Telemetry::AnalyticsRuntime::ResetConsentStatics();
}

TEST_F(SettingsWindowTest, GardenRowsWithAndWithoutTheMainMenuButton) {
    garden = true;
    Start();
    struct Case {
        const char* Name;
        bool FromMenu;
        glm::vec4 Reset, Back;
    };
    // Each vector is x, distance down from the top, width and height. The first reset entry thus
    // means an anchored position of (164, -713) and a size of 300 by 72; the check below flips the
    // sign of y.
    const Case cases[] = {
        {"from the HUD: three buttons", false, {164, 713, 300, 72}, {894, 709, 515, 76}},
        {"from the menu: two buttons", true, {164, 713, 460, 68}, {845, 709, 564, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stands for having come through the menu: the window reads this shared flag when it opens
        // and chooses between the two-button and three-button rows. It is set before Open, and no
        // frame is needed after it.
        GardenMainMenu::ReturnFromSettings = c.FromMenu;
        window->Open();
        for (const auto& [name, expected] : {std::pair{"ResetButton", c.Reset}, std::pair{"BackButton", c.Back}}) {
            const RectTransform& rect = Child(name);
            EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(expected.x, -expected.y)) << name;
            EXPECT_EQ(rect.SizeDelta(), glm::vec2(expected.z, expected.w)) << name;
        }
        EXPECT_FALSE(Child("Title").GetGameObject().ActiveSelf());
        // Four buttons and three gaps of 6.33 share a width of 566, so a button is (566 - 18.99) /
        // 4 = 136.7525 wide. The Chinese button is fourth and stands three steps of width plus gap
        // along, at about 429.25.
        EXPECT_EQ(Child("LanguageRow/Chinese").AnchoredPosition().x, 3 * ((566.0f - 3 * 6.33f) / 4 + 6.33f));
        window->Close();
    }
}

TEST_F(SettingsWindowTest, RelaysOutWithinAFrameAfterAResizeOrASafeAreaChange) {
    for (bool gardenDesign : {false, true}) {
        SCOPED_TRACE(gardenDesign ? "garden" : "plain");
        // Set before Start, which loads the scene again for the second design and replaces the
        // window pointer.
        garden = gardenDesign;
        Engine::Screen::SetSize(1600, 900);
        Start();
        controller->Open<SettingsWindow>();
        Frame();
        struct Change {
            const char* Name;
            int Width, Height;
            Engine::Rect Safe;
        };
        // The second change keeps the screen size and alters only the safe area, so a relayout
        // that watched the size alone would miss it.
        const Change changes[] = {
            {"turned to a wide screen", 2400, 1080, {0, 0, 2400, 1080}},
            {"a notch on the left", 2400, 1080, {120, 0, 2280, 1080}},
            {"back to the start", 1600, 900, {0, 0, 1600, 900}},
        };
        for (const Change& c : changes) {
            SCOPED_TRACE(c.Name);
            Engine::Screen::SetSize(c.Width, c.Height);
            Engine::Screen::SetSafeArea(c.Safe);
            Frame();
            const glm::vec2 centre = Centre(*window);
            // With the notch the usable part begins at 120 and is 2280 wide, so the middle is 120
            // + 1140 = 1260, not the screen's 1200.
            EXPECT_NEAR(centre.x, c.Safe.Center().x, 1.0f);
            EXPECT_NEAR(centre.y, c.Safe.Center().y, 1.0f);
            const glm::vec4 box = Box(*window);
            EXPECT_GE(box.x, c.Safe.X - 1.0f);
            EXPECT_LE(box.z, c.Safe.X + c.Safe.Width + 1.0f);
        }
    }
}

// Adds bare views with no window component, so the layout can be called directly with chosen
// parent sizes. Start must run first, as the views hang from the scene's canvas.
class SettingsLayoutTest : public SettingsWindowTest {
protected:
    // A plain view of its own under a parent of the given size, pivot and position.
    RectTransform& PlainView(glm::vec2 parentSize, glm::vec2 parentPivot = {0.5f, 0.5f}) {
        Engine::GameObject& parent = Engine::UI::UiFactory::CreateUiObject("Parent", *canvas);
        auto& parentRect = *parent.GetComponent<RectTransform>();
        parentRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // It is the parent's pivot, not its middle, that lands on the canvas centre. With pivot
        // (0, 0) the parent lies wholly up and to the right of it.
        parentRect.SetPivot(parentPivot);
        parentRect.SetSizeDelta(parentSize);
        parentRect.SetAnchoredPosition({0, 0});
        auto& rect = *Engine::UI::UiFactory::CreateUiObject("View", parent).GetComponent<RectTransform>();
        Builder::Build(rect);
        return rect;
    }
};

TEST_F(SettingsLayoutTest, PlainDesignPlacesByNameAndScalesToTheSafeArea) {
    Engine::Screen::SetSize(1920, 1080);
    Start();
    struct Case {
        const char* Name;
        glm::vec2 ParentSize;
        glm::vec2 ParentPivot;
        float Scale;
    };
    // The scale is the smaller of 0.94 of the width over 1520 and 0.92 of the height over 860,
    // kept between 0.1 and 1.25. For 1920 by 1080 these are about 1.187 and 1.155, so height
    // decides; at width 1000 the first falls to about 0.618 and width decides. For 4000 by 4000
    // both exceed 1.25, and for 20 by 20 both are far under 0.1.
    const Case cases[] = {
        {"a full-screen canvas: the height bounds it", {1920, 1080}, {0.5f, 0.5f}, 1080 * 0.92f / 860},
        {"a narrow parent: the width bounds it", {1000, 1080}, {0.5f, 0.5f}, 1000 * 0.94f / 1520},
        {"a huge parent: at most 1.25", {4000, 4000}, {0.5f, 0.5f}, 1.25f},
        {"a tiny parent: never below 0.1", {20, 20}, {0.5f, 0.5f}, 0.1f},
        {"a parent pivoted at its corner: still centred", {1920, 1080}, {0, 0}, 1080 * 0.92f / 860},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RectTransform& view = PlainView(c.ParentSize, c.ParentPivot);
        SettingsWindowLayout::Apply(view, false, false, true);
        EXPECT_NEAR(view.LocalScale().x, c.Scale, 1e-3f);
        // The design size stays fixed in all cases; only the local scale adapts, so child
        // positions can be given in design units.
        EXPECT_EQ(view.SizeDelta(), glm::vec2(1520, 860));
        const glm::vec2 centre = Centre(view);
        EXPECT_NEAR(centre.x, 960.0f, 0.5f);
        EXPECT_NEAR(centre.y, 540.0f, 0.5f);
        // Finished views stay in the scene, so each is switched off before the next is built.
        view.GetTransform().Parent()->GetGameObject().SetActive(false);
    }
}

TEST_F(SettingsLayoutTest, LanguageButtonsShareTheRowAndTheBottomRowFollowsTheMainMenuButton) {
    Start();
    RectTransform& view = PlainView({1600, 900});
    RectTransform& row = *view.GetTransform().Find("LanguageRow")->GetGameObject().GetComponent<RectTransform>();
    const auto x = [&row](const char* name) {
        const Engine::Transform* found = row.GetTransform().Find(name);
        return found->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().x;
    };
    const auto width = [&row](const char* name) {
        return row.GetTransform().Find(name)->GetGameObject().GetComponent<RectTransform>()->SizeDelta().x;
    };
    // The row is 680 wide with gaps of 16: four buttons get (680 - 48) / 4 = 158 and stand 174
    // apart. With three, each gets (680 - 32) / 3 = 216 and the step becomes 232. No Apply call
    // comes before these first checks, so the builder has already laid the row out.
    EXPECT_EQ(width("Automatic"), 158.0f);
    EXPECT_EQ(x("Automatic"), 0.0f);
    EXPECT_EQ(x("English"), 174.0f);
    EXPECT_EQ(x("Russian"), 348.0f);
    EXPECT_EQ(x("Chinese"), 522.0f);
    // Without the Chinese button the other three share the row.
    row.GetTransform().Find("Chinese")->SetParent(&canvas->GetTransform());
    // Moving the button out of the row changes nothing by itself; the others are only spread again
    // when the layout is applied.
    SettingsWindowLayout::Apply(view, false, false, false);
    EXPECT_EQ(width("Automatic"), 216.0f);
    EXPECT_EQ(x("English"), 232.0f);
    EXPECT_EQ(x("Russian"), 464.0f);

    // Names the view lacks are skipped; an inactive main-menu button keeps two buttons.
    SettingsWindowLayout::Place(view, "NoSuchChild", 1, 2, 3, 4);
    // The reset button's width tells which bottom row is in use: 360 beside a main-menu button,
    // 680 without one.
    const auto reset = [&view] {
        return view.GetTransform().Find("ResetButton")->GetGameObject().GetComponent<RectTransform>()->SizeDelta().x;
    };
    auto& mainMenu = Builder::CreateButton("MainMenuButton", view.GetGameObject(), "ГЛАВНОЕ МЕНЮ", {0, 0}, {10, 10},
                                           Builder::Alignment::MiddleCenter, false, false);
    SettingsWindowLayout::Apply(view, false, false, false);
    EXPECT_EQ(reset(), 360.0f);
    EXPECT_EQ(mainMenu.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(420, -736));
    // An inactive object can still be found by name, so the layout has to look at its active state
    // and not merely at its presence.
    mainMenu.GetGameObject().SetActive(false);
    SettingsWindowLayout::Apply(view, false, false, false);
    EXPECT_EQ(reset(), 680.0f);
    EXPECT_FALSE(view.GetTransform().Find("CloseButton")->GetGameObject().ActiveSelf());
}

TEST_F(SettingsLayoutTest, BindingsTakeTheirArgumentsInTheBuildersOrder) {
    Start();
    std::vector<std::uintptr_t> values;
    // Seventeen distinct, non-null numbers serve as addresses, one for each constructor argument.
    // They are only compared and must never be dereferenced. Many neighbouring arguments have the
    // same type, so two swapped ones would compile without complaint; distinct values expose that.
    for (std::uintptr_t i = 1; i <= 17; ++i) values.push_back(i * 0x100);
    // The index starts at 0 while the values start at 0x100, so slider(0) is 0x100 and label(16)
    // is 0x1100.
    const auto slider = [&values](int i) { return reinterpret_cast<Engine::UI::Slider*>(values[static_cast<std::size_t>(i)]); };
    const auto label = [&values](int i) { return reinterpret_cast<Engine::UI::TextLabel*>(values[static_cast<std::size_t>(i)]); };
    const auto button = [&values](int i) { return reinterpret_cast<Engine::UI::Button*>(values[static_cast<std::size_t>(i)]); };
    const SettingsWindowViewBindings b(slider(0), label(1), reinterpret_cast<Engine::UI::Toggle*>(values[2]), slider(3),
                                       label(4), button(5), button(6), button(7), button(8), button(9), button(10),
                                       slider(11), label(12), slider(13), label(14), slider(15), label(16));
    // Pairs each field with the position of the argument it must hold; a new constructor argument
    // needs a row here and a larger count above.
    const std::pair<const void*, int> fields[] = {
        {b.MasterVolumeSlider, 0},    {b.MasterVolumeValue, 1},    {b.MuteToggle, 2},
        {b.LookSensitivitySlider, 3}, {b.LookSensitivityValue, 4}, {b.LowQualityButton, 5},
        {b.MediumQualityButton, 6},   {b.HighQualityButton, 7},    {b.ResetButton, 8},
        {b.HeaderCloseButton, 9},     {b.CloseButton, 10},         {b.EffectsVolumeSlider, 11},
        {b.EffectsVolumeValue, 12},   {b.AmbienceVolumeSlider, 13}, {b.AmbienceVolumeValue, 14},
        {b.MusicVolumeSlider, 15},    {b.MusicVolumeValue, 16},
    };
    for (const auto& [field, argument] : fields) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(field), values[static_cast<std::size_t>(argument)]) << argument;
    }
    // The builder's record names the view's own controls.
    const SettingsWindowViewBindings built = Builder::Build(PlainView({1600, 900}));
    // Field and object names differ in places: HeaderCloseButton is the object CloseButton, while
    // the field CloseButton is the object BackButton. Code that finds children by path needs the
    // object names.
    const std::pair<const Engine::Component*, const char*> named[] = {
        {built.MasterVolumeSlider, "MasterVolumeSlider"}, {built.MasterVolumeValue, "VolumeValue"},
        {built.EffectsVolumeSlider, "EffectsVolumeSlider"}, {built.EffectsVolumeValue, "EffectsVolumeValue"},
        {built.AmbienceVolumeSlider, "AmbienceVolumeSlider"}, {built.AmbienceVolumeValue, "AmbienceVolumeValue"},
        {built.MusicVolumeSlider, "MusicVolumeSlider"}, {built.MusicVolumeValue, "MusicVolumeValue"},
        {built.MuteToggle, "MuteToggle"}, {built.LookSensitivitySlider, "SensitivitySlider"},
        {built.LookSensitivityValue, "SensitivityValue"}, {built.LowQualityButton, "LowQualityButton"},
        {built.MediumQualityButton, "MediumQualityButton"}, {built.HighQualityButton, "HighQualityButton"},
        {built.ResetButton, "ResetButton"}, {built.HeaderCloseButton, "CloseButton"}, {built.CloseButton, "BackButton"},
    };
    for (const auto& [component, name] : named) {
        // Stops the test on a null entry, because the next line dereferences it.
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->GetGameObject().Name(), name);
    }
}

} // namespace
