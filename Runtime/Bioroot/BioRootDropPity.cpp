/*
 * Adjusts the result of an ordinary roll after it is made. Apply walks the material's outputs,
 * clears the count of a reward that dropped, and for a missing one either raises the count in
 * misses_ or appends the reward to the roll. Capture and Restore move those counts to and from the
 * save, so the streak survives a reload.
 */
#include "Runtime/Bioroot/BioRootDropPity.h"

#include <algorithm>
#include <set>

#include "Config/Inventory/Item/ItemConfig.h"

namespace Runtime::Bioroot {

using namespace Config::Inventory::Item;
using Infrastructure::Services::PlayerSaves::BioRootDropPitySaveData;

namespace {

const BioRootRollGroupConfig* FindGroup(const BioRootMaterialItemConfig& material, int id) {
    if (!material.RollGroups) return nullptr;
    for (const BioRootRollGroupConfig& group : *material.RollGroups) {
        if (group.Id == id) return &group;
    }
    return nullptr;
}

// Keeps the pity from giving what the ordinary settings rule out. A group id below 1 means the
// output stands alone and its own chance counts. In a WeightedOne group both the group's drop
// chance and the output's weight must be positive, and an id with no matching group is refused.
bool IsEligible(const BioRootMaterialItemConfig& material, const BioRootMaterialOutput& output) {
    if (!output.CanSpawn()) return false;
    if (output.OutputType != BioRootOutputType::Seed && output.OutputType != BioRootOutputType::Culture) return false;
    if (output.RollGroup < 1) return output.Chance > 0.0f;
    const BioRootRollGroupConfig* group = FindGroup(material, output.RollGroup);
    if (group == nullptr) return false;
    if (group->SelectionMode != BioRootRollSelectionMode::WeightedOne) return output.Chance > 0.0f;
    return group->DropChance > 0.0f && output.Weight > 0.0f;
}

bool HoldsItemWithId(const std::vector<Inventory::ItemStack>& rolled, const std::string& id) {
    return std::any_of(rolled.begin(), rolled.end(), [&id](const Inventory::ItemStack& stack) {
        return stack.Item() != nullptr && stack.Item()->Id == id;
    });
}

} // namespace

void BioRootDropPity::Apply(const BioRootMaterialItemConfig* material, std::vector<Inventory::ItemStack>& rolled,
                            const BioRootRandomSource& random) {
    if (material == nullptr || !material->Outputs) return;
    std::set<std::string> handled;
    for (const BioRootMaterialOutput& output : *material->Outputs) {
        if (!IsEligible(*material, output)) continue;
        const std::string& rewardId = output.Item->Id;
        // A reward listed twice counts one miss per call, not two. The first eligible entry
        // decides its amount and group.
        if (!handled.insert(rewardId).second) continue;
        const auto key = std::make_pair(material->Id, rewardId);
        if (HoldsItemWithId(rolled, rewardId)) {
            misses_.erase(key);
            continue;
        }
        if (output.RollGroup > 0) {
            const BioRootRollGroupConfig* group = FindGroup(*material, output.RollGroup);
            if (group != nullptr && group->SelectionMode != BioRootRollSelectionMode::Independent) {
                // An exclusive group that already gave something gives nothing more.
                const bool groupGave = std::any_of(rolled.begin(), rolled.end(), [&](const Inventory::ItemStack& stack) {
                    return std::any_of(material->Outputs->begin(), material->Outputs->end(), [&](const BioRootMaterialOutput& other) {
                        return other.RollGroup == output.RollGroup && other.Item != nullptr && other.Item.get() == stack.Item();
                    });
                });
                // The count is neither raised nor cleared here. Rewards appended earlier in this
                // loop are in rolled too, so one exclusive group cannot give two through pity.
                if (groupGave) continue;
            }
        }
        const auto found = misses_.find(key);
        const int attempt = (found == misses_.end() ? 0 : found->second) + 1;
        // With two earlier misses this is attempt 3, with a chance of 3 * 0.07 = 0.21. Attempt 9
        // has 0.63, and attempt 10 skips the draw and always gives.
        if (attempt < GuaranteedAttempt && !(random() < static_cast<float>(attempt) * ChancePerMiss)) {
            misses_[key] = attempt;
            continue;
        }
        rolled.emplace_back(output.Item.get(), output.Amount);
        misses_.erase(key);
    }
}

std::vector<BioRootDropPitySaveData> BioRootDropPity::Capture() const {
    std::vector<BioRootDropPitySaveData> records;
    records.reserve(misses_.size());
    for (const auto& [key, count] : misses_) records.push_back({key.first, key.second, count});
    // The map's pair order is not the order of the joined text: "a" sorts before "a-b" as a key,
    // but "a-b:x" comes before "a:x" because '-' is below ':'.
    std::sort(records.begin(), records.end(), [](const BioRootDropPitySaveData& a, const BioRootDropPitySaveData& b) {
        return *a.MaterialItemId + ":" + *a.RewardItemId < *b.MaterialItemId + ":" + *b.RewardItemId;
    });
    return records;
}

void BioRootDropPity::Restore(const Infrastructure::Services::PlayerSaves::NullableList<BioRootDropPitySaveData>& saved) {
    misses_.clear();
    if (!saved) return;
    for (const auto& entry : *saved) {
        if (!entry) continue;
        const BioRootDropPitySaveData& record = *entry;
        if (!record.MaterialItemId || !record.RewardItemId || IsBlank(*record.MaterialItemId) ||
            IsBlank(*record.RewardItemId) || record.Misses <= 0)
            continue;
        // The cap keeps a restored count in the range Apply itself produces: a saved 25 becomes 9,
        // so the next miss is attempt 10 and is forced.
        misses_[{*record.MaterialItemId, *record.RewardItemId}] = std::min(record.Misses, GuaranteedAttempt - 1);
    }
}

int BioRootDropPity::GetMisses(const std::string& materialId, const std::string& rewardId) const {
    const auto found = misses_.find({materialId, rewardId});
    return found == misses_.end() ? 0 : found->second;
}

} // namespace Runtime::Bioroot
