#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine::UI {
class Button;
}

namespace Runtime::Localization {

// Four buttons choosing the language: automatic, English, Russian and (optionally) Chinese.
// The button of the stored choice is marked; "auto" stays marked whatever it resolves to.
class LanguageSelector final : public Engine::Behaviour {
public:
    // Set by the scene builder, or through Configure.
    Engine::WeakRef<Engine::UI::Button> automatic;
    Engine::WeakRef<Engine::UI::Button> english;
    Engine::WeakRef<Engine::UI::Button> russian;
    Engine::WeakRef<Engine::UI::Button> chinese;

    void Configure(Engine::UI::Button* autoButton, Engine::UI::Button* englishButton,
                   Engine::UI::Button* russianButton, Engine::UI::Button* chineseButton);

    void UseAutomatic();
    void UseEnglish();
    void UseRussian();
    void UseChinese();
    void Refresh();

    // Marks a button: interactable, and with a theme component the primary look when
    // selected, the secondary one otherwise.
    static void SetSelected(Engine::UI::Button* button, bool selected);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Wire(const Engine::WeakRef<Engine::UI::Button>& button, void (LanguageSelector::*use)());
    void Unwire();

    std::vector<Engine::Subscription> clicks_;
    Engine::Subscription changed_;
};

} // namespace Runtime::Localization
