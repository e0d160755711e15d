#pragma once
#include <string_view>

#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiButtonStyle.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Binds a button to the theme's button style of its variant; emphasised, it wears the gold look.
class UiButtonThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::Button* button, Engine::UI::Image* background, Common::UiInnerBorderGraphic* border,
              Engine::UI::TextLabel* label, UiButtonVariant variant);
    UiButtonVariant Variant() const { return variant_; }
    void SetVariant(UiButtonVariant variant);
    bool Emphasized() const { return emphasized_; }
    void SetEmphasized(bool emphasized);
    void SetInteractable(bool interactable);

    // A generic Secondary, Danger or Close button recognised as an arrow, plus, minus,
    // more or close button by its label text (trimmed) and object name.
    static UiButtonVariant ResolveLegacyVariant(UiButtonVariant variant, std::string_view labelText,
                                                std::string_view objectName);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    void FindParts();

    Engine::WeakRef<Engine::UI::Button> button_;
    Engine::WeakRef<Engine::UI::Image> background_;
    Engine::WeakRef<Common::UiInnerBorderGraphic> border_;
    Engine::WeakRef<Engine::UI::TextLabel> label_;
    UiButtonVariant variant_ = UiButtonVariant::Primary;
    bool emphasized_ = false;
};

} // namespace Runtime::UI::Theme
