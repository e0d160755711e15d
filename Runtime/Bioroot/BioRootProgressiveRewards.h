#pragma once
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Infrastructure/Services/PlayerSaves/BioRootProgressiveRewardSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Bioroot {

// A reward guaranteed for a material's first jobs and then ever more likely with every miss;
// one state per (material, reward item) by RuntimeId, in the order of first use.
class BioRootProgressiveRewards {
public:
    static constexpr int MaximumMisses = 100000;

    void Apply(const Config::Inventory::Item::BioRootMaterialItemConfig* material, std::vector<Inventory::ItemStack>& outputs,
               const Config::Inventory::Item::BioRootRandomSource& random);

    std::vector<Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData> Capture() const { return states_; }
    // Clears, then appends each record with both ids whose pair is not restored yet, with
    // Completed at least 0 and Misses within 0..100000. Null lists and entries are skipped.
    void Restore(const Infrastructure::Services::PlayerSaves::NullableList<
                 Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData>& data);

    const std::vector<Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData>& States() const {
        return states_;
    }

private:
    std::vector<Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData> states_;
};

} // namespace Runtime::Bioroot
