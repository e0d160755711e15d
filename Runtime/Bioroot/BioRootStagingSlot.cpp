/*
 * Forwards drops and left clicks on a staging slot to the window that owns it, along with the
 * process line set by Bind. Until Bind supplies an owner, both handlers do nothing.
 */
#include "Runtime/Bioroot/BioRootStagingSlot.h"

#include "Engine/UI/Events/PointerEventData.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"

namespace Runtime::Bioroot {

void BioRootStagingSlot::Bind(BioRootInventoryWindow* owner, int processLineIndex) {
    owner_ = owner;
    processLineIndex_ = processLineIndex;
}

void BioRootStagingSlot::OnDrop(Engine::UI::PointerEventData& /*eventData*/) {
    if (owner_ != nullptr) owner_->StageCarried(processLineIndex_, IsAcceleratorSlot);
}

void BioRootStagingSlot::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    if (owner_ == nullptr || eventData.Dragging || eventData.Button != Engine::UI::InputButton::Left) return;
    // A pending tap selection takes precedence and is staged here; without one, the click empties
    // the slot and refreshes the window.
    if (owner_->HasTapSelection()) {
        owner_->StageCarried(processLineIndex_, IsAcceleratorSlot);
    } else if (IsAcceleratorSlot) {
        owner_->UnstageAccelerator(processLineIndex_);
        owner_->RefreshAll();
    } else {
        owner_->UnstageInput(processLineIndex_);
        owner_->RefreshAll();
    }
}

} // namespace Runtime::Bioroot
