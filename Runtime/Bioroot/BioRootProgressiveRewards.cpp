/*
 * Decides whether a finished material also yields its progressive reward, using a count of
 * completed jobs and of misses in a row for each pair of material and reward item. Apply reads and
 * updates those counts and may append one item to the caller's outputs. Restore replaces them with
 * cleaned-up saved records, so a loaded game continues the same odds.
 */
#include "Runtime/Bioroot/BioRootProgressiveRewards.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Runtime::Bioroot {

using Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData;

void BioRootProgressiveRewards::Apply(const Config::Inventory::Item::BioRootMaterialItemConfig* material,
                                      std::vector<Inventory::ItemStack>& outputs,
                                      const Config::Inventory::Item::BioRootRandomSource& random) {
    if (material == nullptr || !material->ProgressiveReward || material->ProgressiveReward->Item == nullptr) return;
    const auto& rule = *material->ProgressiveReward;
    const std::string materialId = material->RuntimeId();
    const std::string rewardId = rule.Item->RuntimeId();
    auto state = std::find_if(states_.begin(), states_.end(), [&](const BioRootProgressiveRewardSaveData& entry) {
        return entry.MaterialItemId == materialId && entry.RewardItemId == rewardId;
    });
    if (state == states_.end()) {
        states_.push_back({materialId, rewardId, 0, 0});
        // push_back may reallocate and invalidate iterators, so the new entry is looked up again.
        state = std::prev(states_.end());
    }
    // Completed still excludes this job: with GuaranteedFirst 2, counts 0 and 1 grant and the
    // third job rolls.
    bool granted = state->Completed < rule.GuaranteedFirst;
    if (!granted) {
        // Base 0.1 plus 0.05 per miss gives 0.25 after three misses. A non-finite result counts as
        // 0, and at 1 no random number is drawn.
        float chance = rule.BaseChance + rule.ChancePerMiss * static_cast<float>(state->Misses);
        chance = std::isfinite(chance) ? std::clamp(chance, 0.0f, 1.0f) : 0.0f;
        granted = chance >= 1.0f || random() < chance;
    }
    if (state->Completed < std::numeric_limits<int>::max()) ++state->Completed;
    if (granted) {
        state->Misses = 0;
        outputs.emplace_back(rule.Item.get(), 1);
    } else {
        // Misses never exceeds the cap here or in Restore, so adding 1 cannot overflow.
        state->Misses = std::min(state->Misses + 1, MaximumMisses);
    }
}

void BioRootProgressiveRewards::Restore(
    const Infrastructure::Services::PlayerSaves::NullableList<BioRootProgressiveRewardSaveData>& data) {
    states_.clear();
    if (!data) return;
    for (const auto& entry : *data) {
        if (!entry || !entry->MaterialItemId || !entry->RewardItemId || entry->MaterialItemId->empty() ||
            entry->RewardItemId->empty())
            continue;
        const bool known = std::any_of(states_.begin(), states_.end(), [&](const BioRootProgressiveRewardSaveData& state) {
            return state.MaterialItemId == entry->MaterialItemId && state.RewardItemId == entry->RewardItemId;
        });
        // The first record of a repeated pair wins.
        if (known) continue;
        BioRootProgressiveRewardSaveData copy = *entry;
        copy.Completed = std::max(0, copy.Completed);
        copy.Misses = std::clamp(copy.Misses, 0, MaximumMisses);
        states_.push_back(copy);
    }
}

} // namespace Runtime::Bioroot
