/*
 * Holds the fonts and text styles of a theme and answers lookups by role and variant. The
 * constructor gives a full set of styles but no fonts, which come from SetFonts or Load. GetFont
 * falls back between weights, while GetStyle can return a member directly because a style is never
 * missing. The authoring setters end in NotifyChanged; Load itself does not call it.
 */
#include "Runtime/UI/Theme/UiTypographyConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

using Engine::UI::FontStyles;

// These defaults stay in force for the styles that neither Load nor ConfigureStyles replaces.
UiTypographyConfig::UiTypographyConfig()
    : body_(UiTextStyle::Create(UiFontRole::Regular, 18, FontStyles::Normal, UiColorToken::Text)),
      caption_(UiTextStyle::Create(UiFontRole::Regular, 14, FontStyles::Normal, UiColorToken::TextMuted)),
      label_(UiTextStyle::Create(UiFontRole::Medium, 17, FontStyles::UpperCase, UiColorToken::Text)),
      heading_(UiTextStyle::Create(UiFontRole::Bold, 24, FontStyles::UpperCase, UiColorToken::Text)),
      title_(UiTextStyle::Create(UiFontRole::Bold, 36, FontStyles::UpperCase, UiColorToken::Text)),
      number_(UiTextStyle::Create(UiFontRole::Medium, 20, FontStyles::Normal, UiColorToken::Text)) {}

UiTypographyConfig::FontPtr UiTypographyConfig::GetFont(UiFontRole role) const {
    // A role other than Bold or Medium is treated as regular.
    const FontPtr& wanted = role == UiFontRole::Bold ? boldFont_ : role == UiFontRole::Medium ? mediumFont_ : regularFont_;
    if (wanted) return wanted;
    // With only regular and bold set, Medium gives regular; with only medium set, Bold gives
    // medium.
    if (regularFont_) return regularFont_;
    if (mediumFont_) return mediumFont_;
    return boldFont_;
}

// The reference is to the member itself, so a style replaced later shows through it; copy the
// style to keep the old values.
const UiTextStyle& UiTypographyConfig::GetStyle(UiTextVariant variant) const {
    switch (variant) {
    case UiTextVariant::Caption: return caption_;
    case UiTextVariant::Label: return label_;
    case UiTextVariant::Heading: return heading_;
    case UiTextVariant::Title: return title_;
    case UiTextVariant::Number: return number_;
    default: return body_;
    }
}

void UiTypographyConfig::SetFonts(FontPtr regular, FontPtr medium, FontPtr bold) {
    regularFont_ = std::move(regular);
    mediumFont_ = std::move(medium);
    boldFont_ = std::move(bold);
    NotifyChanged();
}

// One notice is raised after all the styles are in place, so handlers do not see half of the
// change; it is raised even when every argument is empty.
void UiTypographyConfig::ConfigureStyles(std::optional<UiTextStyle> body, std::optional<UiTextStyle> caption,
                                         std::optional<UiTextStyle> label, std::optional<UiTextStyle> heading,
                                         std::optional<UiTextStyle> title, std::optional<UiTextStyle> number) {
    if (body) body_ = *body;
    if (caption) caption_ = *caption;
    if (label) label_ = *label;
    if (heading) heading_ = *heading;
    if (title) title_ = *title;
    if (number) number_ = *number;
    NotifyChanged();
}

void UiTypographyConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // A font field that is not found leaves the current font alone.
    if (Engine::HasField(data, "RegularFont")) regularFont_ = Engine::ReadFont(data, "RegularFont", context);
    if (Engine::HasField(data, "MediumFont")) mediumFont_ = Engine::ReadFont(data, "MediumFont", context);
    if (Engine::HasField(data, "BoldFont")) boldFont_ = Engine::ReadFont(data, "BoldFont", context);
    // The table holds pointers to the members, so each Read below writes straight into this
    // config. A new style needs its own row here to be loaded.
    const std::pair<const char*, UiTextStyle*> styles[] = {{"Body", &body_},       {"Caption", &caption_},
                                                           {"Label", &label_},     {"Heading", &heading_},
                                                           {"Title", &title_},     {"Number", &number_}};
    for (const auto& [field, style] : styles) {
        Json::ReadNested(data, field, context, [&](const nlohmann::json& object) { style->Read(object, context); });
    }
}

} // namespace Runtime::UI::Theme
