/*
 * Sets the theme's sizes in two ways. Configure raises its arguments to lower bounds and then
 * notifies listeners, while Load reads JSON fields over the current values with neither bounds nor
 * a notification of its own.
 */
#include "Runtime/UI/Theme/UiMetricsConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Runtime::UI::Theme {

void UiMetricsConfig::Configure(float spacingXs, float spacingS, float spacingM, float spacingL, float spacingXl,
                                float spacingXxl, UiInsets panelPadding, UiInsets buttonPadding, float buttonHeight,
                                float compactButtonHeight, float inventorySlotSize, float inventorySlotGap,
                                float progressBarHeight, float panelBorderWidth) {
    // A negative spacing becomes 0: -3 is stored as 0. With the bound as first argument, std::max
    // also turns a NaN into the bound.
    spacingXs_ = std::max(0.0f, spacingXs);
    spacingS_ = std::max(0.0f, spacingS);
    spacingM_ = std::max(0.0f, spacingM);
    spacingL_ = std::max(0.0f, spacingL);
    spacingXl_ = std::max(0.0f, spacingXl);
    spacingXxl_ = std::max(0.0f, spacingXxl);
    // The insets have no lower bound, so negative paddings are kept.
    panelPadding_ = panelPadding;
    buttonPadding_ = buttonPadding;
    // Heights and the slot size stop at 1 instead of 0, so a control never gets an empty size from
    // here: a height of 0 is stored as 1.
    buttonHeight_ = std::max(1.0f, buttonHeight);
    compactButtonHeight_ = std::max(1.0f, compactButtonHeight);
    inventorySlotSize_ = std::max(1.0f, inventorySlotSize);
    inventorySlotGap_ = std::max(0.0f, inventorySlotGap);
    progressBarHeight_ = std::max(1.0f, progressBarHeight);
    panelBorderWidth_ = std::max(0.0f, panelBorderWidth);
    // Raised once after the last field is written, so a listener never sees a half-updated set.
    NotifyChanged();
}

namespace {
// Each side falls back by itself. An object with only "Left": 30 over the default panel padding
// (24, 20) gives left 30, right 24, top 20 and bottom 20. Without an object the whole fallback is
// returned.
UiInsets ReadInsets(const nlohmann::json& data, const char* field, UiInsets fallback,
                    const Engine::AssetLoadContext& context) {
    const nlohmann::json* object = Engine::ReadObject(data, field, context);
    if (!object) return fallback;
    return {Engine::ReadFloat(*object, "Left", fallback.Left, context),
            Engine::ReadFloat(*object, "Right", fallback.Right, context),
            Engine::ReadFloat(*object, "Top", fallback.Top, context),
            Engine::ReadFloat(*object, "Bottom", fallback.Bottom, context)};
}
} // namespace

void UiMetricsConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Each member is its own fallback, so a field absent from the data keeps its value; on a fresh
    // config a missing "ButtonHeight" leaves 56.
    spacingXs_ = Engine::ReadFloat(data, "SpacingXs", spacingXs_, context);
    spacingS_ = Engine::ReadFloat(data, "SpacingS", spacingS_, context);
    spacingM_ = Engine::ReadFloat(data, "SpacingM", spacingM_, context);
    spacingL_ = Engine::ReadFloat(data, "SpacingL", spacingL_, context);
    spacingXl_ = Engine::ReadFloat(data, "SpacingXl", spacingXl_, context);
    spacingXxl_ = Engine::ReadFloat(data, "SpacingXxl", spacingXxl_, context);
    panelPadding_ = ReadInsets(data, "PanelPadding", panelPadding_, context);
    buttonPadding_ = ReadInsets(data, "ButtonPadding", buttonPadding_, context);
    // Values from here on can be below the bounds of Configure, so readers of the metrics cannot
    // count on a height of at least 1.
    buttonHeight_ = Engine::ReadFloat(data, "ButtonHeight", buttonHeight_, context);
    compactButtonHeight_ = Engine::ReadFloat(data, "CompactButtonHeight", compactButtonHeight_, context);
    inventorySlotSize_ = Engine::ReadFloat(data, "InventorySlotSize", inventorySlotSize_, context);
    inventorySlotGap_ = Engine::ReadFloat(data, "InventorySlotGap", inventorySlotGap_, context);
    progressBarHeight_ = Engine::ReadFloat(data, "ProgressBarHeight", progressBarHeight_, context);
    panelBorderWidth_ = Engine::ReadFloat(data, "PanelBorderWidth", panelBorderWidth_, context);
}

} // namespace Runtime::UI::Theme
