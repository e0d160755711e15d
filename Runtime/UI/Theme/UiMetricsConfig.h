#pragma once
#include "Runtime/UI/Theme/UiInsets.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

// Spacings, paddings, heights and the inventory slot size of the theme.
class UiMetricsConfig final : public UiThemeAsset {
public:
    float SpacingXs() const { return spacingXs_; }
    float SpacingS() const { return spacingS_; }
    float SpacingM() const { return spacingM_; }
    float SpacingL() const { return spacingL_; }
    float SpacingXl() const { return spacingXl_; }
    float SpacingXxl() const { return spacingXxl_; }
    const UiInsets& PanelPadding() const { return panelPadding_; }
    const UiInsets& ButtonPadding() const { return buttonPadding_; }
    float ButtonHeight() const { return buttonHeight_; }
    float CompactButtonHeight() const { return compactButtonHeight_; }
    float InventorySlotSize() const { return inventorySlotSize_; }
    float InventorySlotGap() const { return inventorySlotGap_; }
    float ProgressBarHeight() const { return progressBarHeight_; }
    float PanelBorderWidth() const { return panelBorderWidth_; }

    // Authoring: stores every value raised to its lower bound (spacings, gap and border
    // width 0; heights and slot size 1), the insets as they are, and raises Changed.
    void Configure(float spacingXs, float spacingS, float spacingM, float spacingL, float spacingXl, float spacingXxl,
                   UiInsets panelPadding, UiInsets buttonPadding, float buttonHeight, float compactButtonHeight,
                   float inventorySlotSize, float inventorySlotGap, float progressBarHeight, float panelBorderWidth);

    // Asset values are read as they are, like values authored by hand.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    float spacingXs_ = 4, spacingS_ = 8, spacingM_ = 12, spacingL_ = 16, spacingXl_ = 24, spacingXxl_ = 32;
    UiInsets panelPadding_{24, 20};
    UiInsets buttonPadding_{16, 10};
    float buttonHeight_ = 56;
    float compactButtonHeight_ = 44;
    float inventorySlotSize_ = 96;
    float inventorySlotGap_ = 8;
    float progressBarHeight_ = 20;
    float panelBorderWidth_ = 1;
};

} // namespace Runtime::UI::Theme
