#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Infrastructure/Services/PlayerSaves/BioRootDropPitySaveData.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Bioroot {

// Makes a missed seed or culture ever more likely, forcing it on the tenth counted attempt.
// Counters are keyed by the authored ids of the material and the reward item.
class BioRootDropPity {
public:
    static constexpr int GuaranteedAttempt = 10;
    static constexpr float ChancePerMiss = 0.07f;

    void Apply(const Config::Inventory::Item::BioRootMaterialItemConfig* material, std::vector<Inventory::ItemStack>& rolled,
               const Config::Inventory::Item::BioRootRandomSource& random);

    // Sorted by "material:reward".
    std::vector<Infrastructure::Services::PlayerSaves::BioRootDropPitySaveData> Capture() const;
    // Clears, then takes each record with both ids and a positive count (at most 9); a later
    // record for a pair replaces an earlier one. Null lists and entries are skipped.
    void Restore(const Infrastructure::Services::PlayerSaves::NullableList<
                 Infrastructure::Services::PlayerSaves::BioRootDropPitySaveData>& saved);

    // 0 for a pair never missed.
    int GetMisses(const std::string& materialId, const std::string& rewardId) const;

private:
    std::map<std::pair<std::string, std::string>, int> misses_;
};

} // namespace Runtime::Bioroot
