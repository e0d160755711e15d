/*
 * Shows a text in capitals by adding the upper-case flag to whatever font style the label already
 * has.
 */
#include "Runtime/UI/SeedBreeding/SeedBreedingText.h"

#include "Engine/UI/Text/TextLabel.h"

namespace Runtime::UI::SeedBreeding {

void SetUpperText(Engine::UI::TextLabel* label, const std::string& text) {
    if (label == nullptr) return;
    label->SetText(text);
    label->SetFontStyle(label->FontStyle() | Engine::UI::FontStyles::UpperCase);
}

} // namespace Runtime::UI::SeedBreeding
