#pragma once
#include <functional>

#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Config::Inventory::Item {
struct ItemQualityTierConfig;
}
namespace Engine::UI {
class Button;
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::UI::Common {
class UiInnerBorderGraphic;
}

namespace Runtime::UI::SeedBreeding {

// One quality tab of the catalogue's details pane. Always clickable: a quality not yet
// discovered shows the locked details.
class SeedCatalogQualityTabView final : public Engine::Behaviour {
public:
    using ItemQuality = Config::Inventory::Item::ItemQuality;

    // Set by the scene builder.
    bool UseWorkshopColors = false;
    ItemQuality Quality = ItemQuality::Common;
    Engine::UI::Button* Button = nullptr;
    Engine::UI::Image* Background = nullptr;
    Engine::UI::TextLabel* Label = nullptr;
    Common::UiInnerBorderGraphic* Border = nullptr;

    void Initialize(std::function<void(ItemQuality)> onSelected);
    // Argument-null naming "tier".
    void Bind(const Config::Inventory::Item::ItemQualityTierConfig* tier, bool unlocked, bool isSelected);
    void Select();

    bool IsUnlocked() const { return unlocked_; }
    bool IsSelected() const { return selected_; }

private:
    void Validate() const;

    std::function<void(ItemQuality)> onSelected_;
    bool initialized_ = false;
    bool unlocked_ = false;
    bool selected_ = false;
    Engine::Subscription click_;
};

} // namespace Runtime::UI::SeedBreeding
