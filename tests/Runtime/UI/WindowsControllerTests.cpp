/*
 * Checks how a windows controller switches between windows, and how a close button and a panel
 * show and hide. The fixture's Load builds a scene, loads it and then subscribes to window
 * changes, so a test calls Load before it touches the window pointers. Probe windows write their
 * Open and Close calls into one shared journal, the subscription collects change events, and the
 * audio service counts cues. Tests compare these records with the controller's current window,
 * clearing the journal and events midway where only the later steps matter. The last two tests
 * build small scenes of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Runtime/Audio/Core/AudioTestScene.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PanelBase.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/Windows/WorldInspectCloseButton.h"

namespace {

using namespace Runtime::UI::Windows;

// A window that records its overrides.
class ProbeWindow : public WindowBase {
public:
    // May stay null: the window then just does the base work, as the late window in the
    // registration test does.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // The entry is written before the base call, so the journal keeps the order in which the
    // controller made its calls.
    void Open() override {
        if (journal) journal->push_back(name + ".Open");
        WindowBase::Open();
    }
    void Close() override {
        if (journal) journal->push_back(name + ".Close");
        WindowBase::Close();
    }
};
// Adds nothing but a distinct type, so that opening by type can tell a subclass from its base.
class OtherProbeWindow : public ProbeWindow {};
class NeverRegisteredWindow : public WindowBase {};

class WindowsControllerTest : public ::testing::Test {
protected:
    // The menu's session is reset on both sides of a test, so one test can't pass its state to the
    // next.
    void SetUp() override {
        GardenMainMenu::ResetSession();
        // These are the ids that Cue() counts later.
        for (const char* id : {"ui_window_open", "ui_window_close", "chest_open", "chest_close"}) audio.Add(id, 1, 0.1f);
        audio.Boot();
    }
    void TearDown() override { GardenMainMenu::ResetSession(); }

    // Builds a scene with windows a, b (a subclass), the HUD and the chest under one controller.
    void Load(std::function<void(WindowsController&)> configure = {}) {
        // The builder keeps its own copy of configure, since it runs later, inside LoadScene.
        audio.host.Scenes().Register("Windows", [this, configure](Engine::Scene& scene) {
            a = &Window<ProbeWindow>(scene, "a");
            b = &Window<OtherProbeWindow>(scene, "b");
            hud = &scene.CreateGameObject("hud").AddComponent<MainWindow>();
            chest = &scene.CreateGameObject("chest").AddComponent<DeliveryChestWindow>();
            // The chest window opens only for a chest.
            Engine::GameObject& roadside = scene.CreateGameObject("roadside chest");
            roadside.AddComponent<Runtime::Inventory::Inventory>();
            chest->SetChest(&roadside.AddComponent<Runtime::Shop::MerchantDeliveryChest>());
            controller = &scene.CreateGameObject("controller").AddComponent<WindowsController>();
            // The order matters: closing follows it, and a lookup by type takes the first match,
            // so a must come before its subclass b.
            controller->windows = {a, b, hud, chest};
            // Runs while the scene is still being built, so a setting such as initialWindow is in
            // place before the controller starts.
            if (configure) configure(*controller);
        });
        audio.host.Scenes().LoadScene("Windows");
        // The builder is what sets controller, so subscribing has to wait until LoadScene has run.
        changed = controller->CurrentWindowChanged().Add([this](IWindow* window) { events.push_back(window); });
        audio.Advance(0.4f); // past the guard after a scene load
    }
    // T must derive from ProbeWindow, as both the journal and the name are set here. Sharing one
    // journal is what makes the order of calls across windows visible.
    template <class T>
    T& Window(Engine::Scene& scene, const std::string& name) {
        auto& window = scene.CreateGameObject(name).AddComponent<T>();
        window.journal = &journal;
        window.name = name;
        return window;
    }
    // The count runs on through a test; clearing the journal or the events doesn't lower it.
    int Cue(const std::string& id) const { return audio.service->PlayedCount(id); }

    AudioTestScene audio;
    ProbeWindow* a = nullptr;
    OtherProbeWindow* b = nullptr;
    MainWindow* hud = nullptr;
    DeliveryChestWindow* chest = nullptr;
    WindowsController* controller = nullptr;
    std::vector<std::string> journal;
    // A null entry means that a change to no window was reported.
    std::vector<IWindow*> events;
    Engine::Subscription changed;
};

// Open calls Close on the other windows whether or not they are open, but a cue sounds only for a
// real change. Opening a and then b gives two open cues and one close cue, and opening b once more
// logs a.Close again although a is already closed.
TEST_F(WindowsControllerTest, OpeningClosesEveryOtherWindowInOrderWithOneCuePerChange) {
    Load();
    controller->Open(static_cast<IWindow*>(a));
    journal.clear();
    events.clear();
    audio.Advance(0.1f); // past the cue's cooldown

    controller->Open(static_cast<IWindow*>(b));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Close", "b.Open"}));
    EXPECT_FALSE(a->IsOpen());
    EXPECT_TRUE(b->IsOpen());
    EXPECT_EQ(controller->CurrentWindow(), b);
    EXPECT_EQ(events, (std::vector<IWindow*>{b}));
    EXPECT_EQ(Cue("ui_window_open"), 2);
    EXPECT_EQ(Cue("ui_window_close"), 1); // only a was open

    // Opening the current window again: its Open runs, no cue, the event again.
    journal.clear();
    controller->Open(static_cast<IWindow*>(b));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Close", "b.Open"}));
    EXPECT_EQ(Cue("ui_window_open"), 2);
    EXPECT_EQ(events.size(), 2u);
}

// Cues belong to the window that changes: going from a to the HUD plays a's close cue and nothing
// for the HUD, and the chest replaces the common pair with chest_open and chest_close.
TEST_F(WindowsControllerTest, HudIsSilentAndTheChestHasItsOwnCues) {
    Load();
    controller->Open(static_cast<IWindow*>(a));
    controller->Open<MainWindow>();
    EXPECT_EQ(Cue("ui_window_close"), 1);
    EXPECT_EQ(Cue("ui_window_open"), 1); // a's, not the HUD's
    audio.Advance(0.1f);
    controller->Open<DeliveryChestWindow>();
    EXPECT_EQ(Cue("chest_open"), 1);
    EXPECT_EQ(Cue("ui_window_open"), 1);
    controller->Open<MainWindow>();
    EXPECT_EQ(Cue("chest_close"), 1);
}

TEST_F(WindowsControllerTest, OpenByTypeMatchesSubclassesAndIgnoresUnknownTypes) {
    Load();
    // The search passes over a, which is not an OtherProbeWindow, and reaches b.
    controller->Open<OtherProbeWindow>();
    EXPECT_EQ(controller->CurrentWindow(), b);
    // ProbeWindow: the first registered window that is one (a), not its subclass b.
    controller->Open<ProbeWindow>();
    EXPECT_EQ(controller->CurrentWindow(), a);
    events.clear();
    journal.clear();
    // A type with no registered window, an empty type value and a null window are each ignored: no
    // Close runs, no event is raised and a stays current.
    controller->Open<NeverRegisteredWindow>();
    controller->Open(WindowType{});
    controller->Open(static_cast<IWindow*>(nullptr));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(controller->CurrentWindow(), a);
}

TEST_F(WindowsControllerTest, ReentrantOpenFromAHandlerWins) {
    Load();
    // The nested Open runs inside the event raised for a. It reacts to a alone, so the event for b
    // doesn't start another round, and the outer call must not put a back when it resumes.
    auto reenter = controller->CurrentWindowChanged().Add([this](IWindow* window) {
        if (window == a) controller->Open(static_cast<IWindow*>(b));
    });
    controller->Open(static_cast<IWindow*>(a));
    EXPECT_EQ(controller->CurrentWindow(), b);
    EXPECT_TRUE(b->IsOpen());
    EXPECT_FALSE(a->IsOpen());
}

TEST_F(WindowsControllerTest, CloseCurrentAndCloseAllAlwaysReportNone) {
    Load();
    // Nothing is open yet, but one event with a null window is still raised.
    controller->CloseCurrent();
    EXPECT_EQ(events, (std::vector<IWindow*>{nullptr}));
    controller->Open(static_cast<IWindow*>(a));
    controller->CloseAll();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(controller->CurrentWindow(), nullptr);
    EXPECT_EQ(events.back(), nullptr);
}

TEST_F(WindowsControllerTest, StartRule) {
    // No initial window: all closed, none current, no event.
    Load();
    EXPECT_EQ(controller->CurrentWindow(), nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->IsOpen() || b->IsOpen() || hud->IsOpen() || chest->IsOpen());

    // An initial window opens at start.
    Load([this](WindowsController& c) { c.initialWindow = b; });
    EXPECT_EQ(controller->CurrentWindow(), b);
}

TEST_F(WindowsControllerTest, WindowsRegisteredLaterStartClosedOnce) {
    Load();
    auto& late = audio.host.Scenes().ActiveScene()->CreateGameObject("late").AddComponent<ProbeWindow>();
    controller->Register(&late);
    controller->Register(&late);
    controller->Register(nullptr);
    // Load registered four windows and late makes five; the repeated and the null registration add
    // nothing.
    EXPECT_EQ(controller->windows.size(), 5u);
    EXPECT_FALSE(late.IsOpen());
}

// A shown action is identified by its view pointer and method name together, while the callable
// plays no part in the match. Hide therefore works with a freshly built action, but not when
// either the view or the name differs.
TEST(WorldInspectCloseButtonTest, OnlyTheShowingViewHidesIt) {
    AudioTestScene audio;
    WorldInspectCloseButton* closeButton = nullptr;
    audio.host.Scenes().Register("Close", [&](Engine::Scene& scene) {
        auto& object = scene.CreateGameObject("close");
        auto& button = scene.CreateGameObject("button");
        // The button is already a child of the object when the close component is added to it.
        button.GetTransform().SetParent(&object.GetTransform(), false);
        button.AddComponent<Engine::UI::Button>();
        closeButton = &object.AddComponent<WorldInspectCloseButton>();
    });
    audio.host.Scenes().LoadScene("Close");
    ASSERT_FALSE(closeButton->IsShown());

    int letterClosed = 0;
    // Only the addresses of these two are used, as the identities of two different views.
    int viewA = 0;
    int viewB = 0;
    const WorldInspectCloseAction letter{&viewA, "Close", [&] { ++letterClosed; }};
    closeButton->Show(letter);
    closeButton->Hide({&viewB, "Close", {}}); // another view
    closeButton->Hide({&viewA, "Open", {}});  // another method of the same view
    EXPECT_TRUE(closeButton->IsShown());

    // Runs the stored callable once. The one used here only counts, so the button stays shown.
    closeButton->CloseCurrent();
    EXPECT_EQ(letterClosed, 1);
    EXPECT_TRUE(closeButton->IsShown()); // the view's action is what hides it
    closeButton->Hide({&viewA, "Close", {}}); // a new action for the same method counts
    EXPECT_FALSE(closeButton->IsShown());
}

// Without a canvas group, hiding deactivates the whole object. With one, the object stays active
// and the group is switched instead, so it stops blocking raycasts while hidden and is
// interactable again after Show.
TEST(PanelBaseTest, HidesByRootWithoutCanvasGroupAndByAlphaWithOne) {
    AudioTestScene audio;
    PanelBase* plain = nullptr;
    PanelBase* grouped = nullptr;
    audio.host.Scenes().Register("Panels", [&](Engine::Scene& scene) {
        plain = &scene.CreateGameObject("plain").AddComponent<PanelBase>();
        auto& object = scene.CreateGameObject("grouped");
        // The test never assigns the panel's CanvasGroup field; the panel picks up this component
        // from its own object.
        object.AddComponent<Engine::UI::CanvasGroup>();
        grouped = &object.AddComponent<PanelBase>();
    });
    audio.host.Scenes().LoadScene("Panels");
    EXPECT_TRUE(plain->IsVisible());
    plain->Hide();
    EXPECT_FALSE(plain->GetGameObject().ActiveSelf());

    grouped->Hide();
    EXPECT_FALSE(grouped->IsVisible());
    EXPECT_TRUE(grouped->GetGameObject().ActiveSelf());
    EXPECT_FALSE(grouped->CanvasGroup->BlocksRaycasts());
    grouped->Show();
    EXPECT_TRUE(grouped->IsVisible());
    EXPECT_TRUE(grouped->CanvasGroup->Interactable());
}

} // namespace
