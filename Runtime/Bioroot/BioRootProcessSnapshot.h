#pragma once
#include <vector>

#include "Runtime/Inventory/ItemStack.h"

namespace Config::Inventory::Item { class BioRootMaterialItemConfig; }

namespace Runtime::Bioroot {

// What the window reads of one line's job.
struct BioRootProcessSnapshot {
    int LineIndex = -1;
    const Config::Inventory::Item::BioRootMaterialItemConfig* Material = nullptr;
    int InputAmount = 0;
    float Duration = 0.0f;
    float RemainingTime = 0.0f;
    bool IsReady = false;
    // The job's own list, valid until the job next changes; null for a free line.
    const std::vector<Inventory::ItemStack>* Outputs = nullptr;

    float Progress() const;
};

} // namespace Runtime::Bioroot
