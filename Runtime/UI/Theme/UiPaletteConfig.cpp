/*
 * Stores one colour per token in an array indexed by the token's number. It starts from the
 * built-in table, can be edited one token at a time, and can be loaded from JSON over what it
 * holds.
 */
#include "Runtime/UI/Theme/UiPaletteConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

namespace {
// Entry i belongs to the token with value i, so the order must follow UiColorToken.
constexpr std::uint32_t Defaults[UiColorTokenCount] = {
    0x040A14FF, 0x081829FF, 0x10243AFF, 0x173652FF, 0x205477FF, 0x0C263CFF, 0x0A1421FF,
    0x1D3349FF, 0x37668FFF, 0x28B9F3FF, 0x0D6F9BFF, 0x124C70FF, 0xF1F3EFFF, 0xA9B8C8FF,
    0x54C88AFF, 0x2FAE62FF, 0x43D17AFF, 0xD9A441FF, 0xA93A35FF, 0xC84B43FF};

// An enum can hold any integer after a cast, so both ends are checked before a token is used as an
// index.
bool InRange(UiColorToken token) {
    const int index = static_cast<int>(token);
    return index >= 0 && index < UiColorTokenCount;
}
} // namespace

UiPaletteConfig::UiPaletteConfig() {
    for (int i = 0; i < UiColorTokenCount; ++i) colors_[static_cast<std::size_t>(i)] = Hex(Defaults[i]);
}

Engine::UI::Color UiPaletteConfig::Default(UiColorToken token) {
    return InRange(token) ? Hex(Defaults[static_cast<int>(token)]) : Magenta;
}

Engine::UI::Color UiPaletteConfig::Get(UiColorToken token) const {
    return InRange(token) ? colors_[static_cast<std::size_t>(token)] : Magenta;
}

void UiPaletteConfig::Set(UiColorToken token, const Engine::UI::Color& value) {
    if (!InRange(token)) return;
    colors_[static_cast<std::size_t>(token)] = value;
    NotifyChanged();
}

void UiPaletteConfig::SetTintSpriteMasks(bool tint) {
    tintSpriteMasks_ = tint;
    NotifyChanged();
}

// Unlike the setters, this does not call NotifyChanged itself.
void UiPaletteConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    tintSpriteMasks_ = Engine::ReadBool(data, "TintSpriteMasks", tintSpriteMasks_, context);
    for (int i = 0; i < UiColorTokenCount; ++i) {
        // The reference is both fallback and destination, so a colour missing from the data stays
        // as it was.
        auto& color = colors_[static_cast<std::size_t>(i)];
        color = Json::ReadHexColor(data, Json::TokenName(static_cast<UiColorToken>(i)), color, context);
    }
}

} // namespace Runtime::UI::Theme
