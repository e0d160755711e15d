#pragma once
#include <array>
#include <cstdint>

#include "Engine/UI/Color.h"
#include "Runtime/UI/Theme/UiColorToken.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

// Twenty colours by token, and whether the styles' sprites are masks that these colours
// tint (true) or finished artwork shown in its own colours (false).
class UiPaletteConfig final : public UiThemeAsset {
public:
    UiPaletteConfig();

    // The built-in colour of a token (the navy defaults); magenta outside the tokens.
    static Engine::UI::Color Default(UiColorToken token);
    // Red in the highest byte, alpha in the lowest.
    static Engine::UI::Color Hex(std::uint32_t rgba) { return Engine::UI::Color::Hex(rgba); }
    static constexpr Engine::UI::Color Magenta{1, 0, 1, 1};

    bool TintSpriteMasks() const { return tintSpriteMasks_; }
    // Magenta for a value outside the tokens.
    Engine::UI::Color Get(UiColorToken token) const;

    // Authoring: writes the colour and raises Changed; a value outside the tokens changes
    // nothing and raises nothing.
    void Set(UiColorToken token, const Engine::UI::Color& value);
    void SetTintSpriteMasks(bool tint);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    bool tintSpriteMasks_ = false;
    std::array<Engine::UI::Color, UiColorTokenCount> colors_;
};

} // namespace Runtime::UI::Theme
