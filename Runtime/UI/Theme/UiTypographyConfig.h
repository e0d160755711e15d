#pragma once
#include <memory>
#include <optional>

#include "Engine/UI/Text/Font.h"
#include "Runtime/UI/Theme/UiTextStyle.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

enum class UiTextVariant { Body = 0, Caption = 1, Label = 2, Heading = 3, Title = 4, Number = 5 };

// Three fonts by weight role and six text styles.
class UiTypographyConfig final : public UiThemeAsset {
public:
    using FontPtr = std::shared_ptr<const Engine::UI::Font>;

    UiTypographyConfig();

    const FontPtr& RegularFont() const { return regularFont_; }
    const FontPtr& MediumFont() const { return mediumFont_; }
    const FontPtr& BoldFont() const { return boldFont_; }

    // The font of the role; when it is not set, the first set one of regular, medium,
    // bold; null when none is set.
    FontPtr GetFont(UiFontRole role) const;
    // Body for values outside the variants.
    const UiTextStyle& GetStyle(UiTextVariant variant) const;

    // Authoring operations; each raises Changed once.
    void SetFonts(FontPtr regular, FontPtr medium, FontPtr bold);
    // A style left out keeps the current one.
    void ConfigureStyles(std::optional<UiTextStyle> body, std::optional<UiTextStyle> caption,
                         std::optional<UiTextStyle> label, std::optional<UiTextStyle> heading,
                         std::optional<UiTextStyle> title, std::optional<UiTextStyle> number);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    FontPtr regularFont_, mediumFont_, boldFont_;
    UiTextStyle body_, caption_, label_, heading_, title_, number_;
};

} // namespace Runtime::UI::Theme
