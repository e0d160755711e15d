#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/UI/Text/TextOptions.h"
#include "Runtime/UI/Theme/UiColorToken.h"

namespace Runtime::UI::Theme {

enum class UiFontRole { Regular = 0, Medium = 1, Bold = 2 };

// How one kind of text looks: font by role, size, style flags, colour token, auto-size
// bounds and spacings.
class UiTextStyle {
public:
    UiTextStyle() = default;
    static UiTextStyle Create(UiFontRole role, float size, Engine::UI::FontStyles fontStyle, UiColorToken color,
                              bool autoSize = false, float minimumSize = 12, float maximumSize = 24,
                              float characterSpacing = 0, float lineSpacing = 0);

    UiFontRole FontRole() const { return fontRole_; }
    float FontSize() const { return fontSize_; }
    Engine::UI::FontStyles FontStyle() const { return fontStyle_; }
    UiColorToken Color() const { return color_; }
    bool AutoSize() const { return autoSize_; }
    // The smaller and the larger bound, so swapped bounds still make a range.
    float MinimumSize() const { return minimumSize_ < maximumSize_ ? minimumSize_ : maximumSize_; }
    float MaximumSize() const { return minimumSize_ < maximumSize_ ? maximumSize_ : minimumSize_; }
    float CharacterSpacing() const { return characterSpacing_; }
    float LineSpacing() const { return lineSpacing_; }

    // Reads the fields present in the object over the current values.
    void Read(const nlohmann::json& data, const Engine::AssetLoadContext& context);

private:
    UiFontRole fontRole_ = UiFontRole::Regular;
    float fontSize_ = 18;
    Engine::UI::FontStyles fontStyle_ = Engine::UI::FontStyles::Normal;
    UiColorToken color_ = UiColorToken::Text;
    bool autoSize_ = false;
    float minimumSize_ = 12;
    float maximumSize_ = 24;
    float characterSpacing_ = 0;
    float lineSpacing_ = 0;
};

} // namespace Runtime::UI::Theme
