/*
 * Runs the main menu: it decides whether there is a run to continue, opens the HUD or lose window
 * for it, and starts a new one by resetting the run and reloading the active scene. Construct
 * stores the services and works out hasRun_, which Open turns into button labels. A restart is
 * carried across the reload by a static flag, because this menu can go away with the old scene. If
 * the reload is refused, later continue and confirm presses try it again.
 */
#include "Runtime/UI/Windows/GardenMainMenu.h"

#include <regex>

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"

namespace Runtime::UI::Windows {

bool GardenMainMenu::ReturnFromSettings = false;
// Static because it must outlive the reload: ReloadScene sets it in the old scene, and the next
// menu's Construct reads it.
bool GardenMainMenu::enterGameplayOnReload_ = false;

void GardenMainMenu::ResetSession() {
    enterGameplayOnReload_ = false;
    ReturnFromSettings = false;
}

// Reads and clears the flag together, so one reload yields one gameplay start. Construct must run
// before this to see the flag.
bool GardenMainMenu::ConsumeGameplayStart() {
    const bool start = enterGameplayOnReload_;
    enterGameplayOnReload_ = false;
    return start;
}

std::string GardenMainMenu::FormatDisplayVersion(const std::string& version) {
    static const std::regex threeParts(R"(^\s*(\d+)\.(\d+)\.(\d+)\s*$)");
    std::smatch match;
    if (!std::regex_match(version, match, threeParts)) return version;
    try {
        // "1.4.0" becomes "1.4", while "1.4.2" is returned whole. Going through numbers also drops
        // spaces and leading zeros, so " 01.4.0" gives "1.4" too.
        if (std::stoll(match[3].str()) != 0) return version;
        return std::to_string(std::stoll(match[1].str())) + "." + std::to_string(std::stoll(match[2].str()));
    } catch (const std::exception&) {
        return version; // parts too large to be a version number
    }
}

void GardenMainMenu::Construct(IWindowsController& windows,
                               Infrastructure::Services::Inputs::IPlayerControlLockService& controls,
                               Infrastructure::Services::Inputs::ICursorLockService& cursor,
                               Environment::IGameClock& clock, GameOver::IGameOverService& gameOver,
                               Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                               Engine::SceneManager* scenes, Engine::IApplication* application) {
    windows_ = &windows;
    controls_ = &controls;
    cursor_ = &cursor;
    clock_ = &clock;
    gameOver_ = &gameOver;
    scenes_ = scenes;
    application_ = application;
    saves_ = saves;
    // A run just restarted may have no saved position yet, so the flag counts as a run on its own.
    // Otherwise a saved position or a finished run does.
    if (enterGameplayOnReload_) {
        hasRun_ = true;
    } else if (saves && saves->Data().Player && saves->Data().Player->HasTransform) {
        hasRun_ = true;
    } else {
        hasRun_ = gameOver.IsGameOver();
    }
}

void GardenMainMenu::Awake() {
    WindowBase::Awake();
    RefreshVersionLabel();
    const auto wire = [this](Engine::UI::Button* button, std::function<void()> action) {
        if (!button) return;
        clicks_.push_back(button->OnClick().Add(std::move(action)));
    };
    wire(ContinueButton, [this] { Continue(); });
    wire(NewGameButton, [this] {
        // An existing run is asked about first, since confirming resets it; with none, the press
        // acts as continue.
        if (hasRun_) {
            if (Confirmation) Confirmation->SetActive(true);
        } else {
            Continue();
        }
    });
    wire(CancelButton, [this] {
        if (Confirmation) Confirmation->SetActive(false);
    });
    wire(ConfirmButton, [this] { Restart(); });
    wire(SettingsButton, [this] {
        ReturnFromSettings = true;
        if (windows_) windows_->Open<SettingsWindow>();
    });
    wire(CommunityButton, [this] { OpenCommunity(); });
}

void GardenMainMenu::RefreshVersionLabel() {
    if (!VersionText) return;
    const std::string version = application_ ? application_->Version() : std::string();
    VersionText->SetText("Альфа-версия " + FormatDisplayVersion(version));
}

void GardenMainMenu::TakeScopes() { scopes_.TakeModal(clock_, this, controls_, cursor_); }

void GardenMainMenu::Open() {
    WindowBase::Open();
    RefreshVersionLabel();
    ReturnFromSettings = false;
    if (Confirmation) Confirmation->SetActive(false);
    TakeScopes();
    // A save that could not be read started a new game: the player hears of it once.
    const std::string kept = saves_ ? saves_->TakeUnreadableSaveCopy() : std::string();
    const std::string notice = kept.empty() ? std::string() : "Сохранение не удалось прочитать. Файл сохранён здесь: " + kept;
    if (NoticeText) {
        NoticeText->SetText(notice);
        NoticeText->GetGameObject().SetActive(!notice.empty());
    }
    // The notice goes to one label: with NoticeText set the progress line keeps its usual text,
    // without it the notice takes that line's place.
    if (ProgressText) ProgressText->SetText(notice.empty() || NoticeText ? std::string("Сад ждёт тебя") : notice);
    if (ContinueButton) {
        if (auto* label = ContinueButton->GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText(hasRun_ ? "ПРОДОЛЖИТЬ" : "НОВАЯ ИГРА");
        }
    }
    if (NewGameButton) NewGameButton->GetGameObject().SetActive(hasRun_);
}

void GardenMainMenu::Close() {
    WindowBase::Close();
    scopes_.ReleaseModal();
}

// Covers a menu disabled without Close, which would otherwise keep the pause and the control lock.
void GardenMainMenu::OnDisable() { scopes_.ReleaseModal(); }

void GardenMainMenu::Continue() {
    if (reloadPending_) {
        ReloadScene();
        return;
    }
    hasRun_ = true;
    ReturnFromSettings = false;
    if (!windows_) return;
    // A run that has ended continues to the lose window, not into play.
    if (gameOver_ && gameOver_->IsGameOver()) windows_->Open<LoseWindow>();
    else windows_->Open<MainWindow>();
}

void GardenMainMenu::OpenCommunity() {
    if (!application_ || !Links || Links->CommunityUrl.empty()) return;
    if (!application_->OpenURL(Links->CommunityUrl)) {
        Engine::Log::Warning("Could not open the community page " + Links->CommunityUrl);
    }
}

bool GardenMainMenu::ReloadScene() {
    const Engine::Scene* active = scenes_ ? scenes_->ActiveScene() : nullptr;
    const std::string name = active ? active->Name() : std::string();
    // The scopes are released and the flag raised before the load, since a successful load can
    // leave no menu to do it afterwards and the new scene may read the flag at once.
    scopes_.ReleaseModal();
    enterGameplayOnReload_ = true;
    const bool wasPending = reloadPending_;
    reloadPending_ = false;
    // Outside a frame the load replaces the scene at once, this menu with it: touch nothing after.
    if (scenes_ && !name.empty() && scenes_->LoadScene(name)) return true;
    // Puts the retry state back, so a failed retry stays a retry.
    reloadPending_ = wasPending;
    Engine::Log::Error("[Menu] The new game could not reload the scene '" + name + "'; the menu stays open.");
    enterGameplayOnReload_ = false;
    // The menu stays on screen after a refusal, so it takes back the pause, the control lock and
    // the cursor.
    TakeScopes();
    return false;
}

void GardenMainMenu::Restart() {
    if (restarting_) return;
    if (reloadPending_) {
        ReloadScene();
        return;
    }
    const Engine::Scene* active = scenes_ ? scenes_->ActiveScene() : nullptr;
    if (!active || !scenes_->IsRegistered(active->Name())) {
        // Nothing is reset when the reload cannot happen: the run stays as it was.
        Engine::Log::Error("[Menu] A new game needs a scene that can be reloaded; '" +
                           (active ? active->Name() : std::string()) + "' cannot be.");
        return;
    }
    // Stays true after a successful reload, so a second confirm before the scene changes cannot
    // reset the run twice.
    restarting_ = true;
    try {
        if (gameOver_) gameOver_->RestartRun();
    } catch (const std::exception& error) {
        // A throw ends the attempt before any reload; the guard is dropped so that confirm works
        // again.
        restarting_ = false;
        Engine::Log::Exception(error, "[Menu] Starting a new game");
        return;
    }
    ReturnFromSettings = false;
    // Members are written only on failure, because after a success this menu may already be gone.
    if (!ReloadScene()) {
        // The save is already reset: the next continue or confirm tries the reload again.
        reloadPending_ = true;
        restarting_ = false;
    }
}

} // namespace Runtime::UI::Windows
