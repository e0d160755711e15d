// The update offer on the main menu against the local stand-in store, frame by frame: when it
// checks, when each form shows, what accepting and dismissing do, and how store errors, a
// failed save and an install that never restarts the app end.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalStoreUpdateService.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Save/ISaveNow.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/UI/Windows/AppUpdatePolicy.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/GardenUpdatePresenter.h"
#include "Runtime/UI/Windows/GardenUpdateWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using namespace Runtime::UI::Windows;
using Engine::LocalStoreUpdateService;
using Engine::StoreInstallStatus;

constexpr std::int64_t NewYear2024 = 638'396'640'000'000'000; // 2024-01-01T00:00Z
constexpr std::int64_t Minute = 600'000'000;
constexpr std::int64_t Day = 24 * 60 * Minute;
// Sixty of these make one second, so Frames(60) stays well inside the three-second download set in
// Start.
constexpr float Frame = 1.0f / 60.0f;

// Drives the save that comes before an install. It can fail in two ways, by returning false or by
// throwing, and the attempt is counted before either.
class ScriptedSave final : public Infrastructure::Services::Save::ISaveNow {
public:
    enum class Outcome { Saved, Refused, Throws };
    Outcome outcome = Outcome::Saved;
    int calls = 0;
    bool TrySaveNow() override {
        ++calls;
        if (outcome == Outcome::Throws) throw Engine::IoError("disk full");
        return outcome == Outcome::Saved;
    }
};

// Settings whose writes fail as the file store's do on a full disk.
class FailingSettings final : public Engine::IStoredSettings {
public:
    int GetInt(const std::string& key, int value) const override { return memory.GetInt(key, value); }
    float GetFloat(const std::string& key, float value) const override { return memory.GetFloat(key, value); }
    std::string GetString(const std::string& key, const std::string& value) const override {
        return memory.GetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { memory.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { memory.SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) override { memory.SetString(key, value); }
    bool HasKey(const std::string& key) const override { return memory.HasKey(key); }
    void DeleteKey(const std::string& key) override { memory.DeleteKey(key); }
    void DeleteAll() override { memory.DeleteAll(); }
    // The setters have already reached memory when this throws, so a value stays readable though
    // writing it failed.
    void Save() override { throw Engine::IoError("settings.json: no space left"); }
    Engine::MemoryStoredSettings memory;
};

// A main menu with its new-game confirmation, the HUD, the update window and its presenter; the
// store is bound by each test (or not: the desktop).
class GardenUpdateTest : public ::testing::Test {
protected:
    // SimulationPause is static, so pauses left by an earlier run are cleared first. Registering
    // only stores the builder; the objects come with LoadScene in Start. Tests that loop call
    // TearDown and SetUp themselves on the same fixture object, so the host, settings, save and
    // clocks carry over and the loop has to clear what matters to it.
    void SetUp() override {
        Runtime::Environment::SimulationPause::Reset();
        host.Scenes().Register("Menu", [this](Engine::Scene& scene) { Build(scene); });
    }
    void TearDown() override { Runtime::Environment::SimulationPause::Reset(); }

    Engine::GameObject& Child(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name) {
        auto& object = scene.CreateGameObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object;
    }
    // Runs when the scene loads and points the members at its new objects; after UnloadAll they
    // are stale until the next Start. The presenter gets only its window and save here; its
    // controller, clock, settings and store come from Start.
    void Build(Engine::Scene& scene) {
        auto& menuObject = scene.CreateGameObject("Menu");
        menu = &menuObject.AddComponent<GardenMainMenu>();
        menu->Confirmation = &Child(scene, menuObject, "Confirmation");
        hud = &scene.CreateGameObject("HUD").AddComponent<MainWindow>();
        auto& windowObject = scene.CreateGameObject("Update Window");
        window = &windowObject.AddComponent<GardenUpdateWindow>();
        window->Title = &Child(scene, windowObject, "Title").AddComponent<Engine::UI::TextLabel>();
        window->Message = &Child(scene, windowObject, "Message").AddComponent<Engine::UI::TextLabel>();
        window->AcceptButton = &Child(scene, windowObject, "Accept").AddComponent<Engine::UI::Button>();
        window->AcceptLabel = &Child(scene, window->AcceptButton->GetGameObject(), "Label").AddComponent<Engine::UI::TextLabel>();
        window->LaterButton = &Child(scene, windowObject, "Later").AddComponent<Engine::UI::Button>();
        controller = &scene.CreateGameObject("Windows").AddComponent<WindowsController>();
        controller->windows = {menu, hud, window};
        // The menu is the window open at the start, which is why the first frame can already check
        // for an update.
        controller->initialWindow = menu;
        window->Construct(&clock, &controls, &cursor);
        presenter = &scene.CreateGameObject("Update Offer").AddComponent<GardenUpdatePresenter>();
        presenter->Window = window;
        presenter->SaveController = &save;
    }
    // The store reports the update; info requests end after infoSeconds (never when nullopt).
    void Start(std::optional<Engine::StoreUpdateInfo> update, std::optional<double> infoSeconds = 0.0,
               Engine::IStoredSettings* stored = nullptr) {
        // Without an update no store is installed: `store` stays null and the presenter is built
        // without one.
        if (update) {
            Engine::LocalStoreUpdateOptions options;
            options.Update = *update;
            options.InfoSeconds = infoSeconds;
            options.DownloadSeconds = 3.0;
            store = LocalStoreUpdateService::Install(host, options);
        }
        // LoadScene runs Build before it returns, so `presenter` is set by the next line, and no
        // frame is stepped before Construct gives it its services.
        host.Scenes().LoadScene("Menu");
        presenter->Construct(controller, &utc, stored ? stored : &settings, store.get());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) host.Step(Frame);
    }
    // Real time passes in one long frame, as when the game sat on the menu.
    void Wait(float seconds) { host.Step(seconds); }
    // Raises OnClick directly at the start of a frame, then lets that frame run so the effects of
    // the click can follow in it. The exchange clears the local pointer, so a second run of the
    // hook would click nothing. The hook refers to this function's parameter and must be removed
    // before the function returns.
    void Click(Engine::UI::Button* button) {
        const auto hook = host.AddFrameHook(Engine::FramePhase::BeginFrame, [&button] {
            if (button) std::exchange(button, nullptr)->OnClick().Raise();
        });
        host.Step(Frame);
        host.RemoveFrameHook(hook);
    }
    IWindow* Current() const { return controller->CurrentWindow(); }
    // Reads the fixture's own settings; a key that was never written gives an empty string.
    std::string Stamp(const char* key) const { return settings.GetString(key); }
    // Counts the checks that got a request out of the store. A RequestUpdateInfo that throws adds
    // none.
    int Checks() const { return store ? static_cast<int>(store->InfoRequests().size()) : 0; }

    Engine::Host host;
    std::shared_ptr<LocalStoreUpdateService> store;
    // Stands still until a test moves it, so stamps can be compared to the tick. Two times run
    // apart here: the day between offers is measured on this clock, the minute between checks and
    // the time limits on the host's frame time, which Wait moves.
    Engine::FixedUtcClock utc{Engine::FromUtcTicks(NewYear2024 + 10 * Day)};
    Engine::MemoryStoredSettings settings;
    ScriptedSave save;
    Infrastructure::Services::Inputs::PCInput input;
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    GardenMainMenu* menu = nullptr;
    MainWindow* hud = nullptr;
    GardenUpdateWindow* window = nullptr;
    WindowsController* controller = nullptr;
    GardenUpdatePresenter* presenter = nullptr;
};

// The stamp text for the moment `utc` starts at.
const std::string Now = std::to_string(NewYear2024 + 10 * Day);

TEST_F(GardenUpdateTest, TheDesktopWithoutAStoreChecksNothing) {
    Start(std::nullopt);
    Frames(5);
    // Coming back to the menu is a moment at which a store could be asked; without one nothing is
    // asked and nothing is saved.
    controller->Open<MainWindow>();
    Frames(2);
    controller->Open<GardenMainMenu>();
    Frames(5);
    EXPECT_FALSE(presenter->Backend().Supported());
    EXPECT_FALSE(presenter->Busy());
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(settings.Values().empty());
    EXPECT_EQ(settings.SaveCount(), 0);
}

TEST_F(GardenUpdateTest, TheFirstMenuFrameChecksAndAnAvailableUpdateIsOfferedAndStamped) {
    // With nullopt the request stays open until the test answers it, so the busy state can be
    // watched for several frames.
    Start(LocalStoreUpdateService::AvailableUpdate(), std::nullopt);
    Frames(1);
    ASSERT_EQ(Checks(), 1);
    EXPECT_EQ(store->ManagersCreated(), 1);
    EXPECT_TRUE(presenter->Busy());
    Frames(3);
    EXPECT_EQ(Checks(), 1) << "one routine at a time";

    store->InfoRequests()[0]->Succeed(LocalStoreUpdateService::AvailableUpdate());
    // Gives the routine time to pick up the answer and open the window.
    Frames(2);
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::Available);
    EXPECT_EQ(presenter->Backend().VersionCode(), 2);
    EXPECT_EQ(Current(), window);
    EXPECT_FALSE(window->IsInstallPrompt());
    EXPECT_EQ(window->Title->Text(), "ДОСТУПНО ОБНОВЛЕНИЕ");
    EXPECT_EQ(window->AcceptLabel->Text(), "Обновить");
    EXPECT_TRUE(window->Scopes().HoldsPause());
    EXPECT_EQ(Stamp(AppUpdatePolicy::OfferKey), Now);
    EXPECT_EQ(settings.SaveCount(), 1) << "the stamp is written at once";
    // Only the form that was shown is stamped; the offer and the install each keep their own key.
    EXPECT_EQ(Stamp(AppUpdatePolicy::InstallKey), "");
}

TEST_F(GardenUpdateTest, AnOfferComesBackOnlyWhenItsStampAllows) {
    const std::int64_t now = NewYear2024 + 10 * Day;
    struct Case {
        const char* Name;
        std::string Stamp;
        bool Offered;
    };
    const Case cases[] = {
        {"23 h 59 min ago", std::to_string(now - Day + Minute), false},
        {"exactly 24 h ago", std::to_string(now - Day), true},
        {"in the future", std::to_string(now + Minute), true},
        {"empty", "", true},
        {"not a number", "abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetUp has already run once by now, so each round starts by undoing the previous one.
        TearDown();
        SetUp();
        // The stamp goes in before any frame runs, since the first menu frame already checks.
        settings.SetString(AppUpdatePolicy::OfferKey, c.Stamp);
        Start(LocalStoreUpdateService::AvailableUpdate());
        Frames(3);
        EXPECT_EQ(window->IsOpen(), c.Offered);
        // A refused offer keeps its old stamp, so the day still counts from the last time it was
        // shown and not from this check.
        EXPECT_EQ(Stamp(AppUpdatePolicy::OfferKey), c.Offered ? Now : c.Stamp);
        if (!c.Offered) {
            // The refused reminder does not stop the checks: back on the menu after a minute, another.
            EXPECT_EQ(Current(), menu);
            controller->Open<MainWindow>();
            // 61 seconds pass the one-minute gap between checks, while `utc` doesn't move.
            Wait(61.0f);
            controller->Open<GardenMainMenu>();
            Frames(1);
            EXPECT_EQ(Checks(), 2);
        }
        // The presenter was given the plain pointer from store.get(), so its scene is unloaded
        // before the store is released.
        host.Scenes().UnloadAll();
        store.reset();
    }
}

TEST_F(GardenUpdateTest, TheNewGameConfirmationHoldsTheCheckAndClosingItEntersTheMenu) {
    Start(LocalStoreUpdateService::AvailableUpdate());
    // An open confirmation holds the check back for all five frames. Once it closes, the check
    // comes within the next frames, with no minute to wait because none has run yet.
    menu->Confirmation->SetActive(true);
    Frames(5);
    EXPECT_EQ(Checks(), 0);
    EXPECT_FALSE(window->IsOpen());
    menu->Confirmation->SetActive(false);
    Frames(3);
    EXPECT_EQ(Checks(), 1);
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(GardenUpdateTest, ADownloadUnderWayAtStartIsCheckedEveryMinuteUntilItIsReady) {
    Engine::StoreUpdateInfo downloading = LocalStoreUpdateService::AvailableUpdate();
    downloading.InstallStatus = StoreInstallStatus::Downloading;
    Start(downloading);
    Frames(2);
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::Downloading);
    EXPECT_FALSE(window->IsOpen());
    // 30 seconds are short of the minute, and 30 + 31 = 61 are past it. The menu stays open
    // throughout, so time alone brings the second check.
    Wait(30.0f);
    Frames(1);
    EXPECT_EQ(Checks(), 1) << "not before the minute is up";
    Wait(31.0f);
    Frames(1);
    EXPECT_EQ(Checks(), 2) << "still on the menu, the download is checked again";

    // The store uses its options as they are at each request, so this change shows in the next
    // check, 61 seconds on.
    store->Options().Update.InstallStatus = StoreInstallStatus::Downloaded;
    Wait(61.0f);
    Frames(2);
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::Ready);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsInstallPrompt());
    EXPECT_EQ(window->Title->Text(), "ОБНОВЛЕНИЕ ГОТОВО");
    EXPECT_EQ(window->AcceptLabel->Text(), "Установить");
    EXPECT_EQ(Stamp(AppUpdatePolicy::InstallKey), Now);
    // The offer key stays empty: an update that was already downloading was never shown in that
    // form.
    EXPECT_EQ(Stamp(AppUpdatePolicy::OfferKey), "");
}

TEST_F(GardenUpdateTest, AcceptingTheDownloadReturnsToTheMenuAndOffersTheInstallWhenItIsDone) {
    Start(LocalStoreUpdateService::AvailableUpdate());
    Frames(2);
    ASSERT_TRUE(window->IsOpen());
    // Accepting closes the window but keeps the routine running through the download, which is why
    // the presenter is still busy on the menu.
    Click(window->AcceptButton);
    EXPECT_EQ(Current(), menu);
    EXPECT_TRUE(presenter->Busy());
    ASSERT_EQ(store->Downloads().size(), 1u);
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::Downloading);
    Frames(60);
    EXPECT_FALSE(window->IsOpen()) << "no offer while the download runs";
    // About one second has passed, so three more go beyond the three the download needs. The
    // install prompt then comes without the minute's wait, and the offer stamped moments ago
    // doesn't hold it back, as the install has its own key.
    Wait(3.0f);
    Frames(2);
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::Ready);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsInstallPrompt());
}

TEST_F(GardenUpdateTest, LaterClosesTheOfferAndStampsItsForm) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "install" : "download");
        TearDown();
        SetUp();
        Start(ready ? LocalStoreUpdateService::DownloadedUpdate() : LocalStoreUpdateService::AvailableUpdate());
        Frames(2);
        ASSERT_TRUE(window->IsOpen());
        EXPECT_EQ(window->IsInstallPrompt(), ready);
        const char* key = ready ? AppUpdatePolicy::InstallKey : AppUpdatePolicy::OfferKey;
        // Moving the clock between showing and dismissing makes the two stamps differ, so the
        // comparison below passes only if the dismissal wrote its own.
        utc.Advance(std::chrono::minutes(3));
        Click(window->LaterButton);
        EXPECT_FALSE(window->IsOpen());
        EXPECT_EQ(Current(), menu);
        EXPECT_FALSE(window->Scopes().HoldsPause());
        EXPECT_EQ(Stamp(key), std::to_string(NewYear2024 + 10 * Day + 3 * Minute)) << "stamped again when dismissed";
        EXPECT_TRUE(store->Downloads().empty());
        EXPECT_TRUE(store->Completions().empty());
        Frames(3);
        EXPECT_FALSE(window->IsOpen()) << "not again the same day";
        host.Scenes().UnloadAll();
        store.reset();
        // The clock and the settings outlive the round, so both go back to their starting state;
        // otherwise the next stamps would be 3 minutes off.
        utc.Set(Engine::FromUtcTicks(NewYear2024 + 10 * Day));
        settings.DeleteAll();
    }
}

TEST_F(GardenUpdateTest, AFailedSaveLeavesTheGameRunningWithOnlyLaterUsable) {
    struct Case {
        ScriptedSave::Outcome Outcome;
        const char* Warning;
    };
    // Both failures end in the same window state. The throw is also logged, with the error's type;
    // a null Warning means no log entry is looked for.
    for (const Case& c : {Case{ScriptedSave::Outcome::Refused, nullptr},
                          Case{ScriptedSave::Outcome::Throws, "Update postponed: save failed. IoError"}}) {
        SCOPED_TRACE(c.Warning ? "throws" : "refused");
        TearDown();
        SetUp();
        save.outcome = c.Outcome;
        Engine::CaptureLogScope log;
        Start(LocalStoreUpdateService::DownloadedUpdate());
        Frames(2);
        ASSERT_TRUE(window->IsOpen());
        // The routine ends at the failed save, before the store is asked to install, so the
        // presenter is no longer busy and Later is the button left to leave with.
        Click(window->AcceptButton);
        EXPECT_EQ(save.calls, 1);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_EQ(window->Message->Text(), "Не удалось сохранить прогресс. Попробуйте обновить игру позже.");
        EXPECT_FALSE(window->AcceptButton->Interactable());
        EXPECT_TRUE(window->LaterButton->Interactable());
        EXPECT_TRUE(store->Completions().empty()) << "no install without a save";
        EXPECT_FALSE(presenter->Busy());
        if (c.Warning) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.Warning));
        }
        Click(window->AcceptButton);
        EXPECT_EQ(save.calls, 1) << "the disabled accept does nothing";
        Click(window->LaterButton);
        EXPECT_EQ(Current(), menu);
        host.Scenes().UnloadAll();
        store.reset();
        // Assigning a new value resets both the outcome and the call count, so the next round
        // counts from zero.
        save = ScriptedSave();
        settings.DeleteAll();
    }
}

TEST_F(GardenUpdateTest, AnInstallThatDoesNotRestartWithinHalfAMinuteFails) {
    Start(LocalStoreUpdateService::DownloadedUpdate());
    Frames(2);
    ASSERT_TRUE(window->IsOpen());
    // The store takes the completion but the app goes on running, so the routine waits for the
    // restart with both buttons disabled.
    Click(window->AcceptButton);
    EXPECT_EQ(save.calls, 1);
    ASSERT_EQ(store->Completions().size(), 1u);
    EXPECT_TRUE(presenter->Busy());
    EXPECT_EQ(window->Message->Text(), "Устанавливаем обновление…");
    EXPECT_FALSE(window->AcceptButton->Interactable());
    EXPECT_FALSE(window->LaterButton->Interactable());
    Click(window->LaterButton);
    EXPECT_TRUE(window->IsOpen()) << "nothing to press while it installs";

    Wait(29.0f);
    Frames(1);
    EXPECT_TRUE(presenter->Busy());
    // 29 + 1.5 = 30.5 seconds is past the half minute, where 29 was not.
    Wait(1.5f);
    Frames(1);
    EXPECT_FALSE(presenter->Busy());
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::Failed);
    EXPECT_EQ(window->Message->Text(),
              "Не удалось установить обновление. Попробуйте позже или откройте магазин приложений.");
    EXPECT_FALSE(window->AcceptButton->Interactable());
    EXPECT_TRUE(window->LaterButton->Interactable());
    // The next check is set a minute after the routine's end; the 0.1 allows for the short frame
    // between that and this reading.
    EXPECT_NEAR(presenter->NextCheck(), Engine::Time::UnscaledTime() + 60.0, 0.1);
}

TEST_F(GardenUpdateTest, AnInfoRequestWithoutAnAnswerEndsAfterFifteenSecondsWithNoOffer) {
    Start(LocalStoreUpdateService::AvailableUpdate(), std::nullopt);
    Frames(1);
    Wait(14.0f);
    Frames(1);
    EXPECT_TRUE(presenter->Busy());
    // 14 seconds are within the limit and 15.5 are past it. The state goes back to None, not
    // Failed, so the player sees nothing of the timeout.
    Wait(1.5f);
    Frames(1);
    EXPECT_FALSE(presenter->Busy());
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::None);
    Frames(3);
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(GardenUpdateTest, AThrowingStoreCallIsLoggedByTypeAndTheNextCheckWaitsAMinute) {
    for (const auto call : {Engine::StoreUpdateCall::CreateManager, Engine::StoreUpdateCall::RequestUpdateInfo}) {
        SCOPED_TRACE(static_cast<int>(call));
        TearDown();
        SetUp();
        Engine::CaptureLogScope log;
        Start(LocalStoreUpdateService::AvailableUpdate());
        // Set after Start but before the first frame, and so before the first check. The two calls
        // throw at different steps, yet both end in the same log line and the same wait.
        store->FailOn(call);
        Frames(1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "App store update unavailable: InvalidOperationError"));
        EXPECT_FALSE(presenter->Busy());
        EXPECT_NEAR(presenter->NextCheck(), Engine::Time::UnscaledTime() + 60.0, 0.1);
        // The store works again from here, so the zero checks below come from the minute's wait
        // and not from the failure.
        store->StopFailing(call);

        controller->Open<MainWindow>();
        Frames(1);
        controller->Open<GardenMainMenu>();
        Frames(2);
        EXPECT_EQ(Checks(), 0) << "entering the menu again within the minute checks nothing";
        EXPECT_FALSE(window->IsOpen());
        controller->Open<MainWindow>();
        // The minute runs out on the HUD, where nothing is checked; the return to the menu then
        // finds it over.
        Wait(60.0f);
        controller->Open<GardenMainMenu>();
        Frames(2);
        EXPECT_EQ(Checks(), 1);
        EXPECT_TRUE(window->IsOpen());
        host.Scenes().UnloadAll();
        store.reset();
        settings.DeleteAll();
    }
}

TEST_F(GardenUpdateTest, AThrowingDownloadOrInstallEndsItsRoutineAndTheFailedInstallSaysSo) {
    Engine::CaptureLogScope log;
    Start(LocalStoreUpdateService::DownloadedUpdate());
    // The check itself succeeds and the default save outcome lets the save pass, so the throw
    // comes only at the install step. The window stays open with the same text as after the
    // half-minute limit.
    store->FailOn(Engine::StoreUpdateCall::CompleteUpdate);
    Frames(2);
    ASSERT_TRUE(window->IsOpen());
    Click(window->AcceptButton);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "App store update unavailable: InvalidOperationError"));
    EXPECT_FALSE(presenter->Busy());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Message->Text(),
              "Не удалось установить обновление. Попробуйте позже или откройте магазин приложений.");
    EXPECT_TRUE(window->LaterButton->Interactable());
}

TEST_F(GardenUpdateTest, AResumeChecksAgainAtOnceButNotWhileARoutineRuns) {
    Start(LocalStoreUpdateService::AvailableUpdate(), std::nullopt);
    Frames(1);
    ASSERT_TRUE(presenter->Busy());
    host.NotifyPause(true);
    host.NotifyPause(false);
    // A default info reports no update, so the routine ends without an offer and sets the next
    // check a minute ahead.
    store->InfoRequests()[0]->Succeed(Engine::StoreUpdateInfo{});
    Frames(2);
    EXPECT_FALSE(presenter->Busy());
    const double next = presenter->NextCheck();
    EXPECT_GT(next, Engine::Time::UnscaledTime() + 59.0) << "the resume during the check changed nothing";
    Frames(3);
    EXPECT_EQ(Checks(), 1);

    host.NotifyPause(true);
    host.NotifyPause(false);
    // With no routine running, a resume sets the next check to 0, a time already past, so the very
    // next frame asks the store.
    EXPECT_EQ(presenter->NextCheck(), 0.0);
    Frames(1);
    EXPECT_EQ(Checks(), 2);
}

TEST_F(GardenUpdateTest, TheGuardEndsWithItsSceneAndRunsItsEndStep) {
    Start(LocalStoreUpdateService::AvailableUpdate(), std::nullopt);
    Frames(1);
    ASSERT_TRUE(presenter->Busy());
    // Deactivating stops the routine midway, yet its end step still runs: busy is cleared and the
    // next check is set a minute ahead. Without that the presenter would stay busy, and a busy
    // presenter starts no check.
    presenter->GetGameObject().SetActive(false);
    EXPECT_FALSE(presenter->Busy());
    EXPECT_NEAR(presenter->NextCheck(), Engine::Time::UnscaledTime() + 60.0, 0.1);
    // The store answering later reaches no routine.
    store->InfoRequests()[0]->Succeed(LocalStoreUpdateService::AvailableUpdate());
    Frames(2);
    EXPECT_EQ(presenter->Backend().State(), GardenUpdateState::None);
    host.Scenes().UnloadAll();
}

TEST_F(GardenUpdateTest, AStampThatCannotBeWrittenIsLoggedByKeyAndTheOfferOpensAnyway) {
    FailingSettings failing;
    Engine::CaptureLogScope log;
    // The presenter gets these settings in place of the fixture's, so the stamp is read from
    // failing.memory at the end. It is there because only Save throws, after the value was set.
    Start(LocalStoreUpdateService::AvailableUpdate(), 0.0, &failing);
    Frames(2);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, AppUpdatePolicy::OfferKey));
    EXPECT_EQ(failing.memory.GetString(AppUpdatePolicy::OfferKey), Now);
}

} // namespace
