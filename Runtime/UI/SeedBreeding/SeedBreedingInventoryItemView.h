#pragma once
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"

namespace Engine {
class GameObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Inventory {
class Inventory;
class InventorySlot;
class ItemQualityService;
} // namespace Runtime::Inventory
namespace Runtime::UI::Common {
class UiInnerBorderGraphic;
}
namespace Runtime::UI::Inventory {
class InventoryDragService;
}

namespace Runtime::UI::SeedBreeding {

// One cell of the breeding window's inventory list: tapped or dragged onto an input. Shows
// how many items of its slot the inputs have left free.
class SeedBreedingInventoryItemView final : public Engine::Behaviour,
                                            public Engine::UI::IBeginDragHandler,
                                            public Engine::UI::IDragHandler,
                                            public Engine::UI::IEndDragHandler {
public:
    // Set by the scene builder.
    Engine::UI::Button* Button = nullptr;
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::TextLabel* AmountText = nullptr;
    Engine::GameObject* ReservedRoot = nullptr;
    Engine::UI::TextLabel* ReservedText = nullptr;
    // Optional.
    Common::UiInnerBorderGraphic* QualityIndicator = nullptr;
    Engine::UI::TextLabel* QualityText = nullptr;

    void Initialize(::Runtime::Inventory::Inventory* inventory, Inventory::InventoryDragService* dragService,
                    const ::Runtime::Inventory::ItemQualityService* qualityService);
    void Bind(int slotIndex, const ::Runtime::Inventory::InventorySlot& slot, int reservedAmount,
              const std::string& reservationLabel);
    void Clear();
    void SelectForTransfer();
    void BeginTransfer(bool tapSelection);
    void RefreshSelection();
    void CancelSelection();

    int InventorySlotIndex() const { return inventorySlotIndex_; }
    int AvailableAmount() const { return availableAmount_; }

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool HoldsOwnTapSelection() const;

    ::Runtime::Inventory::Inventory* inventory_ = nullptr;
    Inventory::InventoryDragService* dragService_ = nullptr;
    const ::Runtime::Inventory::ItemQualityService* qualityService_ = nullptr;
    int inventorySlotIndex_ = -1;
    int availableAmount_ = 0;
    bool initialized_ = false;
    Engine::Subscription click_;
    Engine::Subscription selectionChanged_;
};

// The quality frame and label of an input or a cell: hidden for Common and without a
// quality service, else in the tier's colour.
void ShowQuality(Common::UiInnerBorderGraphic* indicator, Engine::UI::TextLabel* label,
                 const ::Runtime::Inventory::ItemQualityService* qualityService,
                 const ::Runtime::Inventory::InventorySlot* slot);

} // namespace Runtime::UI::SeedBreeding
