/*
 * Installs itself as the label's preprocessor, so the label's text passes through Translate, and
 * makes the label process it again after a language change. The preprocessor stays installed while
 * disabled and is removed in OnDestroy.
 */
#include "Runtime/Localization/LocalizedText.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/GameLocalization.h"

namespace Runtime::Localization {

std::string LocalizedText::PreprocessText(const std::string& text) { return GameLocalization::Translate(text); }

void LocalizedText::OnEnable() {
    label_ = GetComponent<Engine::UI::TextLabel>();
    if (auto* label = label_.Get()) label->SetTextPreprocessor(this);
    changed_ = GameLocalization::Changed().Add([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    changed_.Reset();
}

void LocalizedText::OnDestroy() {
    // Removes only itself; a preprocessor installed later by something else stays.
    if (auto* label = label_.Get(); label && label->TextPreprocessor() == this) label->SetTextPreprocessor(nullptr);
}

void LocalizedText::Refresh() {
    auto* label = label_.Get();
    if (!label) return;
    // Copied first, because the label is emptied before the same text is put back.
    const std::string text = label->Text();
    label->SetText(std::string());
    label->SetText(text);
    label->MarkPropertiesChanged();
    label->SetVerticesDirty();
}

} // namespace Runtime::Localization
