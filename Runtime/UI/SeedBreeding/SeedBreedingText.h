#pragma once
#include <string>

namespace Engine::UI {
class TextLabel;
}

namespace Runtime::UI::SeedBreeding {

// Shows a text in capitals: the label keeps the source text, so the text catalogue still
// translates it, and draws it upper-cased.
void SetUpperText(Engine::UI::TextLabel* label, const std::string& text);

} // namespace Runtime::UI::SeedBreeding
