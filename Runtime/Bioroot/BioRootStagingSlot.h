#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"

namespace Runtime::UI::Inventory { class InventorySlotView; }

namespace Runtime::Bioroot {

class BioRootInventoryWindow;

// A line's input or accelerator slot: a stack carried from the backpack grid (dragged or
// tap-selected) and dropped here is staged by reserving its backpack slot; a click with
// nothing carried lets the staged stack go. The slot view beside it only shows the stack.
class BioRootStagingSlot : public Engine::Behaviour, public Engine::UI::IDropHandler, public Engine::UI::IPointerClickHandler {
public:
    // Set by the scene builder.
    bool IsAcceleratorSlot = false;
    UI::Inventory::InventorySlotView* View = nullptr;

    void Bind(BioRootInventoryWindow* owner, int processLineIndex);
    void OnDrop(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

private:
    BioRootInventoryWindow* owner_ = nullptr;
    int processLineIndex_ = 0;
};

} // namespace Runtime::Bioroot
