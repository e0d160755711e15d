/*
 * Carries plain pointers to the settings view's controls from the code that creates them to the
 * code that wires them. Nothing here checks or frees a pointer, so a copy stays usable only as
 * long as the controls' objects exist, and a default-constructed value holds only nulls.
 */
#pragma once

namespace Engine::UI {
// Forward declarations are enough because only pointers are kept; code that calls a control must
// include its own header.
class Button;
class Slider;
class TextLabel;
class Toggle;
} // namespace Engine::UI

namespace Runtime::UI::Windows {

// The 17 controls the settings window cannot work without, handed over at once by the
// view builder. The constructor takes them in the builder's order, not the fields' order.
struct SettingsWindowViewBindings {
    Engine::UI::Slider* MasterVolumeSlider = nullptr;
    Engine::UI::TextLabel* MasterVolumeValue = nullptr;
    Engine::UI::Slider* EffectsVolumeSlider = nullptr;
    Engine::UI::TextLabel* EffectsVolumeValue = nullptr;
    Engine::UI::Slider* AmbienceVolumeSlider = nullptr;
    Engine::UI::TextLabel* AmbienceVolumeValue = nullptr;
    Engine::UI::Slider* MusicVolumeSlider = nullptr;
    Engine::UI::TextLabel* MusicVolumeValue = nullptr;
    Engine::UI::Toggle* MuteToggle = nullptr;
    // The builder gives this slider the range 0.25 to 3, while the volume sliders run from 0 to 1.
    Engine::UI::Slider* LookSensitivitySlider = nullptr;
    Engine::UI::TextLabel* LookSensitivityValue = nullptr;
    Engine::UI::Button* LowQualityButton = nullptr;
    Engine::UI::Button* MediumQualityButton = nullptr;
    Engine::UI::Button* HighQualityButton = nullptr;
    Engine::UI::Button* ResetButton = nullptr;
    // Its object is named "CloseButton" in the view and is built inactive; the CloseButton field
    // below points to the object named "BackButton".
    Engine::UI::Button* HeaderCloseButton = nullptr;
    Engine::UI::Button* CloseButton = nullptr;

    SettingsWindowViewBindings() = default;
    // Many neighbouring parameters share a type, so two swapped arguments still compile and bind
    // the wrong control. The effects, ambience and music pairs come last: the twelfth argument
    // fills the third field, EffectsVolumeSlider.
    SettingsWindowViewBindings(Engine::UI::Slider* masterVolumeSlider, Engine::UI::TextLabel* masterVolumeValue,
                               Engine::UI::Toggle* muteToggle, Engine::UI::Slider* lookSensitivitySlider,
                               Engine::UI::TextLabel* lookSensitivityValue, Engine::UI::Button* lowQualityButton,
                               Engine::UI::Button* mediumQualityButton, Engine::UI::Button* highQualityButton,
                               Engine::UI::Button* resetButton, Engine::UI::Button* headerCloseButton,
                               Engine::UI::Button* closeButton, Engine::UI::Slider* effectsVolumeSlider,
                               Engine::UI::TextLabel* effectsVolumeValue, Engine::UI::Slider* ambienceVolumeSlider,
                               Engine::UI::TextLabel* ambienceVolumeValue, Engine::UI::Slider* musicVolumeSlider,
                               Engine::UI::TextLabel* musicVolumeValue)
        : MasterVolumeSlider(masterVolumeSlider), MasterVolumeValue(masterVolumeValue),
          EffectsVolumeSlider(effectsVolumeSlider), EffectsVolumeValue(effectsVolumeValue),
          AmbienceVolumeSlider(ambienceVolumeSlider), AmbienceVolumeValue(ambienceVolumeValue),
          MusicVolumeSlider(musicVolumeSlider), MusicVolumeValue(musicVolumeValue), MuteToggle(muteToggle),
          LookSensitivitySlider(lookSensitivitySlider), LookSensitivityValue(lookSensitivityValue),
          LowQualityButton(lowQualityButton), MediumQualityButton(mediumQualityButton),
          HighQualityButton(highQualityButton), ResetButton(resetButton), HeaderCloseButton(headerCloseButton),
          CloseButton(closeButton) {}
};

} // namespace Runtime::UI::Windows
