/*
 * Describes one breeding input as a scene component that draws a stack and reports drops and
 * clicks to its window. The widget pointers are filled first, then Initialize supplies the window
 * and the drag service. InputType goes along with each request, so the window knows which input
 * was meant.
 */
#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputType.h"

namespace Engine::UI {
class Button;
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Inventory {
class ItemQualityService;
class ItemStack;
} // namespace Runtime::Inventory
namespace Runtime::UI::Common {
class UiInnerBorderGraphic;
}
namespace Runtime::UI::Inventory {
class InventoryDragService;
}

namespace Runtime::UI::SeedBreeding {

class SeedBreedingWindow;

// One input of the breeding window: takes a dropped or tap-selected inventory item, and
// its button empties it.
class SeedBreedingInputSlotView final : public Engine::Behaviour,
                                        public Engine::UI::IDropHandler,
                                        public Engine::UI::IPointerClickHandler {
public:
    // Set by the scene builder.
    SeedBreedingInputType InputType = SeedBreedingInputType::BaseSeed;
    // The widgets are checked for null before use, so a layout without one of them just does not
    // show that part.
    Engine::UI::Button* ClearButton = nullptr;
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::TextLabel* ItemName = nullptr;
    Engine::UI::TextLabel* EmptyText = nullptr;
    // Optional.
    Common::UiInnerBorderGraphic* QualityIndicator = nullptr;
    Engine::UI::TextLabel* QualityText = nullptr;

    void Initialize(SeedBreedingWindow* window, Inventory::InventoryDragService* dragService);
    // The stack is read during the call and not kept; one without an item gives the empty look.
    void SetStack(const ::Runtime::Inventory::ItemStack& stack,
                  const ::Runtime::Inventory::ItemQualityService* qualityService);

    void OnDrop(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

private:
    void OnClearClicked();

    // Null until Initialize; the pointer handlers do nothing while it is null.
    SeedBreedingWindow* window_ = nullptr;
    Inventory::InventoryDragService* dragService_ = nullptr;
    bool initialized_ = false;
    Engine::Subscription clearClick_;
};

} // namespace Runtime::UI::SeedBreeding
