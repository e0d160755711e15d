/*
 * Links the settings controls to the settings service in both directions. A control's event
 * reaches a handler that writes to the service; the service's Changed event leads to
 * RefreshValues, which writes the stored values back into controls and labels. ConfigureView has
 * to run before Awake, because Awake checks the references and then subscribes to the controls.
 * Open takes the modal scopes, and Close, OnDisable and OnDestroy all give them back. Update
 * watches the screen, the privacy button and the menu key, and redoes the layout only after a
 * change.
 */
#include "Runtime/UI/Windows/SettingsWindow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/SettingsWindowLayout.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace Runtime::UI::Windows {
namespace {

using Theme::FlatNavyUiTheme;

// Ignores a null component, so optional controls can be passed straight in. The comparison avoids
// repeated SetActive calls, which matters because Update comes through here every frame.
void SetActiveIf(Engine::Component* component, bool active) {
    if (!component) return;
    Engine::GameObject& object = component->GetGameObject();
    if (object.ActiveSelf() != active) object.SetActive(active);
}

} // namespace

void SettingsWindow::Construct(Infrastructure::Services::Settings::IGameSettingsService& settings,
                               Infrastructure::Services::Inputs::IInput& input, IWindowsController& windowsController,
                               Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                               Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                               Environment::IGameClock& gameClock, Engine::IApplication* application) {
    // Only addresses are kept, so these services must outlive the window. The application is the
    // one argument that may be null; OpenCommunityChannel checks for it.
    settings_ = &settings;
    input_ = &input;
    windowsController_ = &windowsController;
    controlLocks_ = &controlLocks;
    cursorLock_ = &cursorLock;
    gameClock_ = &gameClock;
    application_ = application;
    // The lambda captures this, so the subscription is kept in a member and reset in OnDestroy.
    settingsChanged_ = settings.Changed().Add([this] { RefreshValues(); });
    // Shows the current values without waiting for the first Changed. If the view is not
    // configured yet, this returns at the master slider check, and Open refreshes again later.
    RefreshValues();
}

// Overwrites all 17 required references, also with null where the bindings hold null. The optional
// controls, such as mainMenuButton, are not touched and have to be set on their fields. Nothing is
// subscribed here; that is left to Wire.
void SettingsWindow::ConfigureView(const SettingsWindowViewBindings& view) {
    masterVolumeSlider = view.MasterVolumeSlider;
    masterVolumeValue = view.MasterVolumeValue;
    effectsVolumeSlider = view.EffectsVolumeSlider;
    effectsVolumeValue = view.EffectsVolumeValue;
    ambienceVolumeSlider = view.AmbienceVolumeSlider;
    ambienceVolumeValue = view.AmbienceVolumeValue;
    musicVolumeSlider = view.MusicVolumeSlider;
    musicVolumeValue = view.MusicVolumeValue;
    muteToggle = view.MuteToggle;
    lookSensitivitySlider = view.LookSensitivitySlider;
    lookSensitivityValue = view.LookSensitivityValue;
    lowQualityButton = view.LowQualityButton;
    mediumQualityButton = view.MediumQualityButton;
    highQualityButton = view.HighQualityButton;
    resetButton = view.ResetButton;
    headerCloseButton = view.HeaderCloseButton;
    closeButton = view.CloseButton;
}

std::vector<std::string> SettingsWindow::MissingReferences() const {
    // Pointers of different control types share one table as const void*, since only the null test
    // matters. A new required field needs an entry here, or Awake will let Wire run without it.
    const std::pair<const void*, const char*> required[] = {
        {masterVolumeSlider, "masterVolumeSlider"},   {effectsVolumeSlider, "effectsVolumeSlider"},
        {ambienceVolumeSlider, "ambienceVolumeSlider"}, {musicVolumeSlider, "musicVolumeSlider"},
        {masterVolumeValue, "masterVolumeValue"},     {effectsVolumeValue, "effectsVolumeValue"},
        {ambienceVolumeValue, "ambienceVolumeValue"}, {musicVolumeValue, "musicVolumeValue"},
        {muteToggle, "muteToggle"},                   {lookSensitivitySlider, "lookSensitivitySlider"},
        {lookSensitivityValue, "lookSensitivityValue"}, {lowQualityButton, "lowQualityButton"},
        {mediumQualityButton, "mediumQualityButton"}, {highQualityButton, "highQualityButton"},
        {resetButton, "resetButton"},                 {headerCloseButton, "headerCloseButton"},
        {closeButton, "closeButton"},
    };
    std::vector<std::string> missing;
    for (const auto& [reference, name] : required) {
        if (!reference) missing.emplace_back(name);
    }
    return missing;
}

bool SettingsWindow::HasAuthoredView() const { return MissingReferences().empty(); }

void SettingsWindow::Awake() {
    WindowBase::Awake();
    const std::vector<std::string> missing = MissingReferences();
    if (!missing.empty()) {
        std::string names;
        // The separator is added only once names has content, giving "a, b" with no leading comma.
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        Engine::Log::Error(std::string(MissingViewError) +
                           " The window's object must be built with SettingsWindowViewBuilder::Build and its "
                           "bindings handed to ConfigureView before the scene starts; missing: " +
                           names + ".");
        // Makes Open and Update return at once from now on.
        viewReady_ = false;
        // Left out of the controller, so nothing can open a window that would pause for good.
        if (auto* controller = dynamic_cast<WindowsController*>(windowsController_)) {
            // Matches by identity, so other windows stay registered. The cast yields null when
            // Construct has not supplied a controller or it is of another type, and then the list
            // is left alone.
            std::erase_if(controller->windows, [this](const auto& entry) { return entry.Get() == this; });
        }
        SetEnabled(false);
        // Never shown: the controller that would close it at start does not know it.
        SetOpenState(false);
        return;
    }
    viewReady_ = true;
    // Must come after the reference check, because Wire dereferences the sliders and the mute
    // toggle without testing them.
    Wire();
    Layout();
}

void SettingsWindow::Wire() {
    // Starts from an empty list, so wiring again does not pile up old subscriptions beside the new
    // ones.
    controls_.clear();
    const auto slider = [this](Engine::UI::Slider* control, void (SettingsWindow::*handler)(float)) {
        controls_.push_back(control->OnValueChanged().Add([this, handler](float value) { (this->*handler)(value); }));
    };
    // Unlike the slider helper, this one accepts null, because the main menu, ad preferences and
    // community buttons are optional.
    const auto button = [this](Engine::UI::Button* control, void (SettingsWindow::*handler)()) {
        if (control) controls_.push_back(control->OnClick().Add([this, handler] { (this->*handler)(); }));
    };
    slider(masterVolumeSlider, &SettingsWindow::OnMasterVolumeChanged);
    slider(effectsVolumeSlider, &SettingsWindow::OnEffectsVolumeChanged);
    slider(ambienceVolumeSlider, &SettingsWindow::OnAmbienceVolumeChanged);
    slider(musicVolumeSlider, &SettingsWindow::OnMusicVolumeChanged);
    slider(lookSensitivitySlider, &SettingsWindow::OnSensitivityChanged);
    controls_.push_back(muteToggle->OnValueChanged().Add([this](bool value) { OnMutedChanged(value); }));
    button(lowQualityButton, &SettingsWindow::SelectLowQuality);
    button(mediumQualityButton, &SettingsWindow::SelectMediumQuality);
    button(highQualityButton, &SettingsWindow::SelectHighQuality);
    button(resetButton, &SettingsWindow::ResetSettings);
    button(headerCloseButton, &SettingsWindow::CloseToGame);
    button(closeButton, &SettingsWindow::CloseToGame);
    button(mainMenuButton, &SettingsWindow::OpenMainMenu);
    button(adPreferencesButton, &SettingsWindow::OpenAdPreferences);
    button(communityButton, &SettingsWindow::OpenCommunityChannel);
}

// False when there is no advert runtime at all. The answer can change while the window exists, so
// Update asks again each frame.
bool SettingsWindow::PrivacyOptionsShown() {
    const AnalyticsIntegration::AdsRuntime* ads = AnalyticsIntegration::AdsRuntime::Instance();
    return ads && ads->PrivacyOptionsRequired();
}

void SettingsWindow::Layout() {
    auto* rect = GetComponent<Engine::UI::RectTransform>();
    if (!rect) return;
    // Remembers the state this layout was made for. Update computes the same expression, including
    // the button test, so a missing button never looks like a change.
    privacyShown_ = adPreferencesButton && PrivacyOptionsShown();
    // The two constants keep the test advert rows off and turn fitting to the screen on.
    SettingsWindowLayout::Apply(*rect, privacyShown_, false, true);
    // Records what was just laid out, so Update sees a difference only after the next real change.
    previousScreenSize_ = {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    previousSafeArea_ = Engine::Screen::SafeArea();
}

void SettingsWindow::Open() {
    if (!viewReady_) return;
    WindowBase::Open();
    // The press that opened the window may still read as pressed in this frame. Update skips the
    // menu key while the frame count equals this value, otherwise the window could close as soon
    // as it opened.
    openedFrame_ = Engine::Time::FrameCount();
    scopes_.TakeModal(gameClock_, this, controlLocks_, cursorLock_);
    // When the menu opened this window, the close button already leads back there, so the separate
    // main menu button is hidden and the close label changes to match.
    const bool fromMenu = GardenMainMenu::ReturnFromSettings;
    SetActiveIf(mainMenuButton, !fromMenu);
    if (closeButton) {
        if (auto* label = closeButton->GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true))
            label->SetText(fromMenu ? BackToMenuText : BackToGameText);
    }
    RefreshValues();
    // Has to follow the SetActiveIf call above: the bottom row is arranged for two or three
    // buttons according to whether the MainMenuButton child is active.
    Layout();
}

void SettingsWindow::Close() {
    WindowBase::Close();
    ReleaseScopes();
}

// Closing, disabling and destroying one window can each reach this, so ReleaseModal has to
// tolerate being called again.
void SettingsWindow::ReleaseScopes() { scopes_.ReleaseModal(); }

// Covers a window disabled without Close, which would otherwise keep the game paused and the
// controls locked.
void SettingsWindow::OnDisable() { ReleaseScopes(); }

// Drops both kinds of subscription, since their lambdas hold a pointer to this window.
void SettingsWindow::OnDestroy() {
    ReleaseScopes();
    settingsChanged_.Reset();
    controls_.clear();
}

void SettingsWindow::Update() {
    if (!viewReady_) return;
    // Repeated every frame, so these two stay hidden even if something else activates them.
    SetActiveIf(testAdButton, false);
    SetActiveIf(adDiagnosticsText, false);
    const bool privacy = adPreferencesButton && PrivacyOptionsShown();
    const glm::vec2 screen{static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    const glm::vec2 moved = screen - previousScreenSize_;
    // The squared distance is compared, so no root is needed. Sizes are whole pixels: going from
    // 1920 to 1921 wide gives 1, far above the threshold. The safe area is compared separately
    // because it can change while the size stays the same.
    const bool screenChanged = glm::dot(moved, moved) > 1e-10f || !(Engine::Screen::SafeArea() == previousSafeArea_);
    // The canvases follow the screen only after the frame's updates: place them now so the
    // layout measures the new screen in this frame, not the next.
    if (screenChanged) Engine::UI::Canvas::ForceUpdateCanvases();
    if (screenChanged || privacy != privacyShown_) Layout();
    if (IsOpen() && input_ && Engine::Time::FrameCount() != openedFrame_ && input_->IsMenuPressed()) CloseToGame();
}

// With a controller the window does not close itself; it asks the controller to open the
// destination. Close is called directly only when there is no controller.
void SettingsWindow::CloseToGame() {
    if (!windowsController_) {
        Close();
        return;
    }
    if (GardenMainMenu::ReturnFromSettings) windowsController_->Open<GardenMainMenu>();
    else windowsController_->Open<MainWindow>();
}

void SettingsWindow::OpenMainMenu() {
    if (windowsController_) windowsController_->Open<GardenMainMenu>();
}

// Does nothing unless the application, the links and a non-empty address are all present. A failed
// open is only logged.
void SettingsWindow::OpenCommunityChannel() {
    if (!application_ || !Links || Links->CommunityUrl.empty()) return;
    if (!application_->OpenURL(Links->CommunityUrl))
        Engine::Log::Warning("Could not open the community page " + Links->CommunityUrl);
}

void SettingsWindow::OpenAdPreferences() {
    if (auto* ads = AnalyticsIntegration::AdsRuntime::Instance()) ads->ShowPrivacyOptions();
}

// This and the other value handlers only pass the value on; the labels are updated later by
// RefreshValues. While RefreshValues is writing to the controls the flag is set, so its own writes
// are not sent back to the service.
void SettingsWindow::OnMasterVolumeChanged(float value) {
    if (!suppressCallbacks_ && settings_) settings_->SetMasterVolume(value);
}
void SettingsWindow::OnEffectsVolumeChanged(float value) {
    if (!suppressCallbacks_ && settings_) settings_->SetEffectsVolume(value);
}
void SettingsWindow::OnAmbienceVolumeChanged(float value) {
    if (!suppressCallbacks_ && settings_) settings_->SetAmbienceVolume(value);
}
void SettingsWindow::OnMusicVolumeChanged(float value) {
    if (!suppressCallbacks_ && settings_) settings_->SetMusicVolume(value);
}
void SettingsWindow::OnSensitivityChanged(float value) {
    if (!suppressCallbacks_ && settings_) settings_->SetLookSensitivity(value);
}
void SettingsWindow::OnMutedChanged(bool value) {
    if (!suppressCallbacks_ && settings_) settings_->SetMuted(value);
}

// The level is passed on without clamping, and there is no suppression test because RefreshValues
// never triggers a click.
void SettingsWindow::SelectQualityLevel(int level) {
    if (settings_) settings_->SetQualityLevel(level);
}

// Touches no control itself; the new values arrive through the Changed subscription.
void SettingsWindow::ResetSettings() {
    if (settings_) settings_->ResetToDefaults();
}

std::string SettingsWindow::VolumeText(float volume) {
    using Localization::TextFormat;
    // A volume of 0.125 becomes 12.5 and prints as 12%, while 0.375 becomes 37.5 and prints as
    // 38%.
    const std::string percent =
        TextFormat::Number(static_cast<double>(volume) * 100.0, "0", Localization::Rounding::HalfToEven);
    return TextFormat::Format("{0}%", {percent});
}

std::string SettingsWindow::SensitivityText(float sensitivity) {
    return Localization::TextFormat::Format("{0:0.00}", {static_cast<double>(sensitivity)});
}

void SettingsWindow::RefreshValues() {
    // The master slider stands for the whole view here: while it is null, nothing is shown. The
    // other controls are still tested one by one.
    if (!settings_ || !masterVolumeSlider) return;
    // A second guard beside the WithoutNotify setters: a handler reached during these writes
    // returns before it can call the service, which could raise Changed and re-enter this method.
    suppressCallbacks_ = true;
    masterVolumeSlider->SetValueWithoutNotify(settings_->MasterVolume());
    if (effectsVolumeSlider) effectsVolumeSlider->SetValueWithoutNotify(settings_->EffectsVolume());
    if (ambienceVolumeSlider) ambienceVolumeSlider->SetValueWithoutNotify(settings_->AmbienceVolume());
    if (musicVolumeSlider) musicVolumeSlider->SetValueWithoutNotify(settings_->MusicVolume());
    if (muteToggle) muteToggle->SetIsOnWithoutNotify(settings_->IsMuted());
    if (lookSensitivitySlider) lookSensitivitySlider->SetValueWithoutNotify(settings_->LookSensitivity());
    suppressCallbacks_ = false;
    // Labels take their text from the service, not from the sliders, so they show the stored value
    // even if a slider limits its own.
    if (masterVolumeValue) masterVolumeValue->SetText(VolumeText(settings_->MasterVolume()));
    if (effectsVolumeValue) effectsVolumeValue->SetText(VolumeText(settings_->EffectsVolume()));
    if (ambienceVolumeValue) ambienceVolumeValue->SetText(VolumeText(settings_->AmbienceVolume()));
    if (musicVolumeValue) musicVolumeValue->SetText(VolumeText(settings_->MusicVolume()));
    if (lookSensitivityValue) lookSensitivityValue->SetText(SensitivityText(settings_->LookSensitivity()));
    RefreshQualityButtons();
}

// Levels above 1 all mark the high button, so 3 selects high just as 2 does. A negative level
// marks none, and without a service the low button is marked.
void SettingsWindow::RefreshQualityButtons() {
    const int level = settings_ ? settings_->QualityLevel() : 0;
    ApplyQualityButtonState(lowQualityButton, level == 0);
    ApplyQualityButtonState(mediumQualityButton, level == 1);
    ApplyQualityButtonState(highQualityButton, level > 1);
}

void SettingsWindow::ApplyQualityButtonState(Engine::UI::Button* button, bool selected) {
    if (!button) return;
    button->SetInteractable(true);
    // True means the theme applier has styled the button, and the manual styling below is skipped.
    if (Theme::UiThemeApplier::ApplyAuthoredChoice(button, selected)) return;

    // The target graphic is preferred; an image on the button itself is the fallback when the
    // target is missing or not an image.
    auto* image = dynamic_cast<Engine::UI::Image*>(button->TargetGraphic());
    if (!image) image = button->GetComponent<Engine::UI::Image>();
    if (image) image->SetColor(selected ? FlatNavyUiTheme::AccentSelected() : FlatNavyUiTheme::Surface());
    if (auto* label = button->GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true))
        label->SetColor(FlatNavyUiTheme::Text());
    if (auto* border = button->GetGameObject().GetComponentInChildren<Common::UiInnerBorderGraphic>(true)) {
        border->SetEnabled(true);
        if (selected) border->SetStyle(FlatNavyUiTheme::Accent(), 3);
        else border->SetStyle(FlatNavyUiTheme::Border(), 1);
    }
    if (auto* outline = button->GetComponent<Engine::UI::Outline>()) {
        outline->SetEffectColor(selected ? FlatNavyUiTheme::Accent() : FlatNavyUiTheme::Border());
        outline->SetEffectDistance(selected ? glm::vec2{2, -2} : glm::vec2{1, -1});
        outline->SetUseGraphicAlpha(false);
    }
    // These tints are the same for a selected and an unselected button; the choice shows in the
    // fill, border and outline set above.
    Engine::UI::ColorBlock colors;
    colors.NormalColor = {1, 1, 1, 1};
    colors.HighlightedColor = {1.18f, 1.18f, 1.18f, 1};
    colors.PressedColor = {0.7f, 0.76f, 0.84f, 1};
    colors.SelectedColor = {1, 1, 1, 1};
    colors.DisabledColor = {1, 1, 1, 1};
    colors.ColorMultiplier = 1;
    // SetColors replaces the whole block, so the button's own fade time is copied over to survive.
    colors.FadeDuration = button->Colors().FadeDuration;
    button->SetColors(colors);
    button->SetInteractable(true);
}

} // namespace Runtime::UI::Windows
