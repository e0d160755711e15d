/*
 * Polls the current window each frame and, while it is the plain main menu, either offers an
 * update that the backend reports or starts a check for one. Store work runs as a routine wrapped
 * in Guard, which holds busy_ until EndGuard clears it and schedules the next check. The update
 * window calls back into Accept or Dismiss, and its install flag decides which of the two offers
 * is being answered. Reminder stamps go through Remember under a separate key for each offer.
 */
#include "Runtime/UI/Windows/GardenUpdatePresenter.h"

#include <exception>
#include <typeinfo>

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Platform/IStoreUpdateService.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Platform/IUtcClock.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Save/ISaveNow.h"
#include "Runtime/UI/Windows/AppUpdatePolicy.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/GardenUpdateWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::UI::Windows {

namespace {

std::string ErrorTypeName(const std::exception& error) { return Engine::ShortTypeName(typeid(error)); }

} // namespace

void GardenUpdatePresenter::Construct(IWindowsController* windows, Engine::IUtcClock* clock,
                                      Engine::IStoredSettings* settings, Engine::IStoreUpdateService* store) {
    windows_ = windows;
    clock_ = clock;
    settings_ = settings;
    backend_ = StoreUpdateBackend(store);
}

std::string GardenUpdatePresenter::Stored(const std::string& key) const {
    return settings_ ? settings_->GetString(key) : std::string();
}

void GardenUpdatePresenter::Update() {
    if (!backend_.Supported() || !windows_ || !Window) return;
    const IWindow* current = windows_->CurrentWindow();
    // With no current window the cast gives null, so the typeid test is not reached with a null
    // pointer. That test then turns away classes derived from GardenMainMenu, which the cast alone
    // would let through.
    const auto* menu = dynamic_cast<const GardenMainMenu*>(current);
    // Only the main menu itself, and not while it asks whether to start a new game.
    if (!menu || typeid(*current) != typeid(GardenMainMenu) || (menu->Confirmation && menu->Confirmation->ActiveSelf())) {
        // Leaving the menu, or opening its confirmation, makes the next sight of the plain menu
        // count as a new entry.
        wasMenu_ = false;
        return;
    }
    // True for one frame per entry. The flag is updated before the busy test, so an entry made
    // while a routine runs is used up without a check.
    const bool justEntered = !wasMenu_;
    wasMenu_ = true;
    if (busy_) return;

    const GardenUpdateState state = backend_.State();
    if (state == GardenUpdateState::Available || state == GardenUpdateState::Ready) {
        const bool ready = state == GardenUpdateState::Ready;
        // Separate keys keep a recent download offer from holding back the install prompt.
        const std::string key = ready ? AppUpdatePolicy::InstallKey : AppUpdatePolicy::OfferKey;
        const Engine::UtcTimePoint now = clock_ ? clock_->UtcNow() : Engine::Time::UtcNow();
        if (AppUpdatePolicy::CanRemind(Stored(key), now)) {
            // Stamped before the window opens, so an offer the player never answers still counts
            // as a reminder.
            Remember(key);
            Window->Configure(ready, [this] { Accept(); }, [this] { Dismiss(); });
            windows_->Open(Window);
            return;
        }
    }
    // Passing the time is not enough by itself. If a check ends at second 100, the next is due at
    // 160: staying in the menu past 160 starts nothing, while entering it again at 170 does. A
    // running download is checked whenever due, and a zero time stands for a check wanted at once.
    const bool due = Engine::Time::UnscaledTime() >= nextCheck_;
    if (due && (justEntered || state == GardenUpdateState::Downloading || nextCheck_ == 0.0))
        StartRoutine(Guard(backend_.Check(), false));
}

void GardenUpdatePresenter::OnApplicationPause(bool paused) {
    // Zero makes the check due and also meets the condition that needs no new menu entry. During a
    // routine the resume is ignored, since EndGuard would overwrite the value anyway.
    if (!paused && !busy_) nextCheck_ = 0.0;
}

void GardenUpdatePresenter::Remember(const std::string& key) {
    if (!settings_) return;
    try {
        const Engine::UtcTimePoint now = clock_ ? clock_->UtcNow() : Engine::Time::UtcNow();
        settings_->SetString(key, AppUpdatePolicy::Stamp(now));
        settings_->Save();
    } catch (const std::exception& error) {
        // The offer still shows; it may only come back sooner than a day.
        Engine::Log::Warning("[GardenUpdatePresenter] Could not save '" + key + "': " + error.what());
    }
}

void GardenUpdatePresenter::Accept() {
    if (busy_ || !Window || !windows_) return;
    // A download goes on behind the menu, so the window is left first. An install keeps the window
    // open, because EndGuard reports a failure there.
    if (!Window->IsInstallPrompt()) {
        windows_->Open<GardenMainMenu>();
        StartRoutine(Guard(backend_.Begin(), false));
        return;
    }
    try {
        // Without a save controller the first callback reports a failed save. The busy state is
        // set before the routine starts, so it cannot overwrite an error that EndGuard shows.
        const bool saved = AppUpdatePolicy::SaveBeforeInstall(
            [this] { return SaveController != nullptr && SaveController->TrySaveNow(); },
            [this] {
                Window->SetBusy();
                StartRoutine(Guard(backend_.Install(), true));
            });
        if (!saved) Window->ShowError(SaveFailedText);
    } catch (const std::exception& error) {
        Engine::Log::Warning("Update postponed: save failed. " + ErrorTypeName(error));
        Window->ShowError(SaveFailedText);
    }
}

void GardenUpdatePresenter::Dismiss() {
    if (busy_ || !Window || !windows_) return;
    // Stamps the key again, so the waiting time counts from the player's answer and not from the
    // opening.
    Remember(Window->IsInstallPrompt() ? AppUpdatePolicy::InstallKey : AppUpdatePolicy::OfferKey);
    windows_->Open<GardenMainMenu>();
}

// The routine is taken by value, so the coroutine frame owns it for as long as the guard lives.
// Exceptions end here as warnings, and a store failure does not travel further.
Engine::Routine GardenUpdatePresenter::Guard(Engine::Routine routine, bool installing) {
    busy_ = true;
    // Runs however the guard ends: with its routine, with an error, or stopped with the scene.
    struct EndStep {
        GardenUpdatePresenter* Presenter;
        bool Installing;
        // A destructor also runs when a suspended coroutine is destroyed, which neither catch
        // block would notice; otherwise busy_ would stay set and block later checks and answers.
        ~EndStep() { Presenter->EndGuard(Installing); }
    } end{this, installing};
    try {
        co_await std::move(routine);
    } catch (const std::exception& error) {
        Engine::Log::Warning("App store update unavailable: " + ErrorTypeName(error));
    } catch (...) {
        Engine::Log::Warning("App store update unavailable: unknown error");
    }
}

// Called from a destructor, where an escaping exception would end the program, hence the catch
// around the window call.
void GardenUpdatePresenter::EndGuard(bool installing) noexcept {
    busy_ = false;
    nextCheck_ = Engine::Time::UnscaledTime() + RetrySeconds;
    // An install that worked is expected to restart the game, so getting here with the window
    // still open is treated as a failure.
    if (!installing || !Window || !Window->IsOpen()) return;
    try {
        Window->ShowError(InstallFailedText);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "[GardenUpdatePresenter] Showing the failed install");
    }
}

} // namespace Runtime::UI::Windows
