/*
 * Fills a text style, either from arguments or from a JSON object laid over the present values.
 * UiThemeApplier::ApplyText later turns the result into label settings.
 */
#include "Runtime/UI/Theme/UiTextStyle.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

// The size bounds are stored in the order given. The getters sort them, so 24 and 12 still come
// out as a range of 12 to 24.
UiTextStyle UiTextStyle::Create(UiFontRole role, float size, Engine::UI::FontStyles fontStyle, UiColorToken color,
                                bool autoSize, float minimumSize, float maximumSize, float characterSpacing,
                                float lineSpacing) {
    UiTextStyle style;
    style.fontRole_ = role;
    style.fontSize_ = size;
    style.fontStyle_ = fontStyle;
    style.color_ = color;
    style.autoSize_ = autoSize;
    style.minimumSize_ = minimumSize;
    style.maximumSize_ = maximumSize;
    style.characterSpacing_ = characterSpacing;
    style.lineSpacing_ = lineSpacing;
    return style;
}

void UiTextStyle::Read(const nlohmann::json& data, const Engine::AssetLoadContext& context) {
    // The names follow the values of UiFontRole, because the index found is cast straight to the
    // enum. The null entry marks the end, as the array is passed without a length.
    static const char* const roles[] = {"Regular", "Medium", "Bold", nullptr};
    fontRole_ = static_cast<UiFontRole>(Json::ReadEnumName(data, "FontRole", static_cast<int>(fontRole_), roles, context));
    fontSize_ = Engine::ReadFloat(data, "FontSize", fontSize_, context);
    fontStyle_ = Json::ReadFontStyles(data, "FontStyle", fontStyle_, context);
    color_ = Json::ReadToken(data, "Color", color_, context);
    autoSize_ = Engine::ReadBool(data, "AutoSize", autoSize_, context);
    minimumSize_ = Engine::ReadFloat(data, "MinimumSize", minimumSize_, context);
    maximumSize_ = Engine::ReadFloat(data, "MaximumSize", maximumSize_, context);
    characterSpacing_ = Engine::ReadFloat(data, "CharacterSpacing", characterSpacing_, context);
    lineSpacing_ = Engine::ReadFloat(data, "LineSpacing", lineSpacing_, context);
    // Tests the stored size after reading: a "FontSize" of 0 is reported, while a missing field
    // keeps the earlier size, such as the default 18, and passes.
    if (fontSize_ <= 0) context.Fail("field 'FontSize' must be above 0");
}

} // namespace Runtime::UI::Theme
