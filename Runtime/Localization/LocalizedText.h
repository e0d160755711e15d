#pragma once
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Text/ITextPreprocessor.h"

namespace Engine::UI {
class TextLabel;
}

namespace Runtime::Localization {

// Translates the text of the label on the same object as it renders; the label keeps its
// Russian source text. Re-renders the label when the language changes.
class LocalizedText final : public Engine::Behaviour, public Engine::UI::ITextPreprocessor {
public:
    std::string PreprocessText(const std::string& text) override;
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::WeakRef<Engine::UI::TextLabel> label_;
    Engine::Subscription changed_;
};

} // namespace Runtime::Localization
