#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Config::Inventory::Item {
class InventoryItemConfig;
}
namespace Config::SeedBreeding {
class SeedCatalogEntryConfig;
}
namespace Engine {
class GameObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::UI::Common {
class UiInnerBorderGraphic;
}

namespace Runtime::UI::SeedBreeding {

class SeedBreedingWindow;

// One cell of the seed catalogue: a discovered plant's icon and name, or a locked mark.
class SeedCatalogItemView final : public Engine::Behaviour {
public:
    static constexpr const char* LockedName = "???";

    // Set by the scene builder.
    bool KeepAuthoredLabel = false;
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::TextLabel* NameText = nullptr;
    Engine::GameObject* LockedRoot = nullptr;
    Engine::UI::Image* Background = nullptr;
    Engine::UI::Button* Button = nullptr;
    // Found among the cell's own children when not set.
    Common::UiInnerBorderGraphic* SelectionBorder = nullptr;

    void Initialize(SeedBreedingWindow* window);
    void Bind(const Config::SeedBreeding::SeedCatalogEntryConfig* entry, bool discovered, bool selected);
    void Clear();
    void SetSelectionBorder(Common::UiInnerBorderGraphic* border) { SelectionBorder = border; }

    const Config::Inventory::Item::InventoryItemConfig* Seed() const { return seed_; }
    bool IsUnlocked() const { return unlocked_; }
    bool IsSelected() const { return selected_; }

private:
    void ApplyNameVisual(bool visible);
    Common::UiInnerBorderGraphic* FindBorder();

    SeedBreedingWindow* window_ = nullptr;
    const Config::Inventory::Item::InventoryItemConfig* seed_ = nullptr;
    bool initialized_ = false;
    bool unlocked_ = false;
    bool selected_ = false;
    Engine::Subscription click_;
};

} // namespace Runtime::UI::SeedBreeding
