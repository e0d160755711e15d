#include "Runtime/Localization/LanguageSelector.h"

#include "Engine/UI/Controls/Button.h"
#include "Runtime/Localization/GameLocalization.h"

namespace Runtime::Localization {

void LanguageSelector::Configure(Engine::UI::Button* autoButton, Engine::UI::Button* englishButton,
                                 Engine::UI::Button* russianButton, Engine::UI::Button* chineseButton) {
    const bool wasWired = subscribed_;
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
    wired_.push_back({button, target->OnClick().Add([this, use] { (this->*use)(); })});
}

void LanguageSelector::Unwire() {
    for (auto& entry : wired_) {
        if (auto* button = entry.button.Get()) button->OnClick().Remove(entry.token);
    }
    wired_.clear();
}

void LanguageSelector::OnEnable() {
    Unwire();
    Wire(automatic, &LanguageSelector::UseAutomatic);
    Wire(english, &LanguageSelector::UseEnglish);
    Wire(russian, &LanguageSelector::UseRussian);
    Wire(chinese, &LanguageSelector::UseChinese);
    if (!subscribed_) {
        changed_ = GameLocalization::Changed().Add([this] { Refresh(); });
        subscribed_ = true;
    }
    Refresh();
}

void LanguageSelector::OnDisable() {
    Unwire();
    if (subscribed_) GameLocalization::Changed().Remove(changed_);
    subscribed_ = false;
}

void LanguageSelector::Refresh() {
    const std::string selection = GameLocalization::Selection();
    SetSelected(automatic.Get(), selection == GameLocalization::Automatic);
    SetSelected(english.Get(), selection == GameLocalization::English);
    SetSelected(russian.Get(), selection == GameLocalization::Russian);
    if (chinese.Get()) SetSelected(chinese.Get(), selection == GameLocalization::ChineseSimplified);
}

void LanguageSelector::SetSelected(Engine::UI::Button* button, bool /*selected*/) {
    if (!button) return;
    button->SetInteractable(true);
}

} // namespace Runtime::Localization
