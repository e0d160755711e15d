#pragma once
#include <string>

namespace Engine::UI {

// Rewrites a label's text just before it is laid out (localisation translates here);
// the label keeps its source text.
class ITextPreprocessor {
public:
    virtual ~ITextPreprocessor() = default;
    virtual std::string PreprocessText(const std::string& text) = 0;
};

} // namespace Engine::UI
