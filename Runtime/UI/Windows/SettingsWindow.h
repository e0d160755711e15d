#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Render/Rect.h"
#include "Runtime/UI/Windows/SettingsWindowViewBindings.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

#include <glm/vec2.hpp>

namespace Runtime::Environment {
class IGameClock;
}
namespace Infrastructure::Services::Inputs {
class IInput;
class IPlayerControlLockService;
class ICursorLockService;
} // namespace Infrastructure::Services::Inputs
namespace Infrastructure::Services::Settings {
class IGameSettingsService;
}
namespace Engine {
class IApplication;
}

namespace Runtime::UI::Windows {

class IWindowsController;
class GardenLinksConfig;

// Volumes, mute, look sensitivity, graphics quality and language. Every change goes straight
// to the settings service, which stores and applies it and raises Changed; the controls
// show the service's values on every Changed. A modal window: pause, control lock and
// cursor unlock while open. Closing leads back to the main menu when the menu opened it,
// to the HUD otherwise.
class SettingsWindow final : public WindowBase {
public:
    static constexpr const char* MissingViewError = "SettingsWindow has no authored UI references.";
    static constexpr const char* BackToGameText = "Вернуться в игру";
    static constexpr const char* BackToMenuText = "В главное меню";
    static constexpr bool AllowAdDiagnostics = false;

    // Set by the scene builder (or through ConfigureView); all 17 required.
    Engine::UI::Slider* masterVolumeSlider = nullptr;
    Engine::UI::Slider* effectsVolumeSlider = nullptr;
    Engine::UI::Slider* ambienceVolumeSlider = nullptr;
    Engine::UI::Slider* musicVolumeSlider = nullptr;
    Engine::UI::TextLabel* masterVolumeValue = nullptr;
    Engine::UI::TextLabel* effectsVolumeValue = nullptr;
    Engine::UI::TextLabel* ambienceVolumeValue = nullptr;
    Engine::UI::TextLabel* musicVolumeValue = nullptr;
    Engine::UI::Toggle* muteToggle = nullptr;
    Engine::UI::Slider* lookSensitivitySlider = nullptr;
    Engine::UI::TextLabel* lookSensitivityValue = nullptr;
    Engine::UI::Button* lowQualityButton = nullptr;
    Engine::UI::Button* mediumQualityButton = nullptr;
    Engine::UI::Button* highQualityButton = nullptr;
    Engine::UI::Button* resetButton = nullptr;
    Engine::UI::Button* headerCloseButton = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    // Optional.
    Engine::UI::Button* mainMenuButton = nullptr;
    Engine::UI::Button* adPreferencesButton = nullptr;
    Engine::UI::Button* testAdButton = nullptr;
    Engine::UI::TextLabel* adDiagnosticsText = nullptr;
    // Optional: the button that runs OpenCommunityChannel, and the link it opens.
    Engine::UI::Button* communityButton = nullptr;
    std::shared_ptr<const GardenLinksConfig> Links;

    void Construct(Infrastructure::Services::Settings::IGameSettingsService& settings,
                   Infrastructure::Services::Inputs::IInput& input, IWindowsController& windowsController,
                   Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                   Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                   Environment::IGameClock& gameClock, Engine::IApplication* application);

    void ConfigureView(const SettingsWindowViewBindings& view);
    // All 17 required references are set.
    bool HasAuthoredView() const;
    // The names of the required references that are missing, in field order.
    std::vector<std::string> MissingReferences() const;

    void Awake() override;
    void Open() override;
    void Close() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void CloseToGame();
    void OpenMainMenu();
    void OpenCommunityChannel();
    void OpenAdPreferences();
    void ShowTestAd() {}

    void OnMasterVolumeChanged(float value);
    void OnEffectsVolumeChanged(float value);
    void OnAmbienceVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);
    void OnSensitivityChanged(float value);
    void OnMutedChanged(bool value);
    void SelectLowQuality() { SelectQualityLevel(0); }
    void SelectMediumQuality() { SelectQualityLevel(1); }
    void SelectHighQuality() { SelectQualityLevel(2); }
    void SelectQualityLevel(int level);
    void ResetSettings();

    void RefreshValues();
    void RefreshQualityButtons();
    static void ApplyQualityButtonState(Engine::UI::Button* button, bool selected);

    // "{0}%" of the volume in whole percent, halves to even; "{0:0.00}" of the sensitivity.
    static std::string VolumeText(float volume);
    static std::string SensitivityText(float sensitivity);

    // The privacy options button shows exactly while an advert runtime asks for it.
    static bool PrivacyOptionsShown();
    const WindowScopes& Scopes() const { return scopes_; }

private:
    void Wire();
    void Layout();
    void ReleaseScopes();

    Infrastructure::Services::Settings::IGameSettingsService* settings_ = nullptr;
    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    IWindowsController* windowsController_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Environment::IGameClock* gameClock_ = nullptr;
    Engine::IApplication* application_ = nullptr;

    WindowScopes scopes_;
    bool suppressCallbacks_ = false;
    bool viewReady_ = false;
    bool privacyShown_ = false;
    glm::vec2 previousScreenSize_{-1.0f, -1.0f};
    Engine::Rect previousSafeArea_{};
    std::int64_t openedFrame_ = -1;
    Engine::Subscription settingsChanged_;
    std::vector<Engine::Subscription> controls_;
};

} // namespace Runtime::UI::Windows
