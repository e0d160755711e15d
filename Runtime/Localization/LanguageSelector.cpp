/*
 * Connects the language buttons to GameLocalization and shows which choice is stored. A click only
 * calls Select; the marking follows through the Changed event, which runs Refresh, so a choice
 * made elsewhere shows up here too. The subscriptions are held from OnEnable to OnDisable.
 */
#include "Runtime/Localization/LanguageSelector.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"

namespace Runtime::Localization {

void LanguageSelector::Configure(Engine::UI::Button* autoButton, Engine::UI::Button* englishButton,
                                 Engine::UI::Button* russianButton, Engine::UI::Button* chineseButton) {
    // An active changed_ means the component is enabled, since OnEnable sets it and OnDisable
    // resets it. The old buttons must lose their handlers before the references are replaced.
    const bool wasWired = changed_.IsActive();
    if (wasWired) OnDisable();
    automatic = autoButton;
    english = englishButton;
    russian = russianButton;
    chinese = chineseButton;
    if (wasWired) OnEnable();
}

void LanguageSelector::UseAutomatic() { GameLocalization::Select(GameLocalization::Automatic); }
void LanguageSelector::UseEnglish() { GameLocalization::Select(GameLocalization::English); }
void LanguageSelector::UseRussian() { GameLocalization::Select(GameLocalization::Russian); }
void LanguageSelector::UseChinese() { GameLocalization::Select(GameLocalization::ChineseSimplified); }

void LanguageSelector::Wire(const Engine::WeakRef<Engine::UI::Button>& button, void (LanguageSelector::*use)()) {
    Engine::UI::Button* target = button.Get();
    if (!target) return;
    // The handler captures this, so its subscription is kept in clicks_ and dropped on disabling.
    clicks_.push_back(target->OnClick().Add([this, use] { (this->*use)(); }));
}

void LanguageSelector::Unwire() { clicks_.clear(); }

void LanguageSelector::OnEnable() {
    // Keeps a repeated OnEnable from leaving two handlers on one button.
    Unwire();
    Wire(automatic, &LanguageSelector::UseAutomatic);
    Wire(english, &LanguageSelector::UseEnglish);
    Wire(russian, &LanguageSelector::UseRussian);
    Wire(chinese, &LanguageSelector::UseChinese);
    changed_ = GameLocalization::Changed().Add([this] { Refresh(); });
    // Catches up with a selection made while the component was disabled.
    Refresh();
}

void LanguageSelector::OnDisable() {
    Unwire();
    changed_.Reset();
}

void LanguageSelector::Refresh() {
    // The choice is compared, not the language in use: with "auto" on a Russian device, the
    // automatic button is marked and the Russian one is not.
    const std::string selection = GameLocalization::Selection();
    SetSelected(automatic.Get(), selection == GameLocalization::Automatic);
    SetSelected(english.Get(), selection == GameLocalization::English);
    SetSelected(russian.Get(), selection == GameLocalization::Russian);
    if (chinese.Get()) SetSelected(chinese.Get(), selection == GameLocalization::ChineseSimplified);
}

void LanguageSelector::SetSelected(Engine::UI::Button* button, bool selected) {
    if (!button) return;
    button->SetInteractable(true);
    if (auto* theme = button->GetComponent<UI::Theme::UiButtonThemeComponent>())
        theme->SetVariant(selected ? UI::Theme::UiButtonVariant::Primary : UI::Theme::UiButtonVariant::Secondary);
}

} // namespace Runtime::Localization
