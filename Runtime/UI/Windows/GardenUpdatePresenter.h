#pragma once
#include <string>

#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/Windows/StoreUpdateBackend.h"

namespace Engine {
class IStoreUpdateService;
class IStoredSettings;
class IUtcClock;
} // namespace Engine
namespace Infrastructure::Services::Save {
class ISaveNow;
}

namespace Runtime::UI::Windows {

class GardenUpdateWindow;
class IWindowsController;

// Offers a store update while the main menu shows: checks for one when the menu is entered
// (at most every minute, more often only while a download runs or after a resume), offers the
// download and later the install, each at most once a day, and saves the game before an
// install restarts it. Silent where no store serves the game.
class GardenUpdatePresenter final : public Engine::Behaviour {
public:
    static constexpr double RetrySeconds = 60.0;
    static constexpr const char* SaveFailedText = "Не удалось сохранить прогресс. Попробуйте обновить игру позже.";
    static constexpr const char* InstallFailedText =
        "Не удалось установить обновление. Попробуйте позже или откройте магазин приложений.";

    // Set by the scene builder.
    GardenUpdateWindow* Window = nullptr;
    // Saves before an install; without one the install never starts.
    Infrastructure::Services::Save::ISaveNow* SaveController = nullptr;

    // The store is bound only where one serves the game; the settings keep the offers' stamps.
    void Construct(IWindowsController* windows, Engine::IUtcClock* clock, Engine::IStoredSettings* settings,
                   Engine::IStoreUpdateService* store);

    void Update() override;
    void OnApplicationPause(bool paused) override;

    void Accept();
    void Dismiss();
    // Stamps the key with now and writes the settings at once.
    void Remember(const std::string& key);
    // Runs a store routine a frame at a time; at its end, however it ends, the next check is a
    // minute away and a failed install says so in the window.
    Engine::Routine Guard(Engine::Routine routine, bool installing);

    const StoreUpdateBackend& Backend() const { return backend_; }
    bool Busy() const { return busy_; }
    double NextCheck() const { return nextCheck_; }

private:
    void EndGuard(bool installing) noexcept;
    std::string Stored(const std::string& key) const;

    IWindowsController* windows_ = nullptr;
    Engine::IUtcClock* clock_ = nullptr;
    Engine::IStoredSettings* settings_ = nullptr;
    StoreUpdateBackend backend_;
    bool busy_ = false;
    bool wasMenu_ = false;
    double nextCheck_ = 0.0;
};

} // namespace Runtime::UI::Windows
