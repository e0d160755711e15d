/*
 * Turns a material's outputs and roll groups into item stacks, and answers whether an inventory
 * could hold whatever they might give. A roll takes the ungrouped outputs first, then the groups
 * in list order; drop pity and the progressive reward then work on that same result list. The
 * storage check walks the same configuration without drawing random numbers and tries the
 * combinations the exclusive groups allow. The remaining queries compare or list spawnable outputs
 * and ignore the dice altogether.
 */
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"

#include <algorithm>
#include <functional>
#include <map>

#include "Config/Inventory/Item/BioRootRollRules.h"

namespace Runtime::Bioroot {

using namespace Config::Inventory::Item;
using Inventory::ItemStack;

namespace {

// The returned function keeps a reference to the source, so the source must outlive the builder
// that stores it.
BioRootRandomSource BelowOne(Engine::IRandomValueSource& random) {
    // The rolls expect values strictly below 1; a drawn 1 becomes the float just under it.
    return [&random] { return std::min(random.Value(), 0.99999994f); };
}

// A negative or NaN weight counts as zero, so it cannot shrink the total that the draw is scaled
// by.
float PositiveWeight(float weight) { return weight > 0.0f ? weight : 0.0f; }

// Gives at most one output of the group, in proportion to weight. With weights 1 and 3 the total
// is 4: a draw of 0.2 gives target 0.8 and the first output (1 > 0.8), while a draw of 0.25 gives
// target 1.0, which 1 does not exceed, so the second is taken.
void RollWeightedOne(const BioRootRollGroupConfig& group, const std::vector<BioRootMaterialOutput>& outputs,
                     const BioRootRandomSource& random, std::vector<ItemStack>& result) {
    const float dropChance = std::clamp(group.DropChance, 0.0f, 1.0f);
    if (!(dropChance > 0.0f)) return;
    // A chance of 1 or more skips this draw, so the number of values a roll consumes depends on
    // the configuration. A scripted random source has to allow for that.
    if (dropChance < 1.0f && !(random() < dropChance)) return;
    float total = 0.0f;
    for (const BioRootMaterialOutput& output : outputs) {
        if (output.RollGroup == group.Id && output.CanSpawn()) total += PositiveWeight(output.Weight);
    }
    if (!(total > 0.0f)) return;
    const float target = total * random();
    float running = 0.0f;
    const BioRootMaterialOutput* last = nullptr;
    for (const BioRootMaterialOutput& output : outputs) {
        // This filter must match the one behind the total; otherwise the running sum and the
        // target would be on different scales.
        if (output.RollGroup != group.Id || !output.CanSpawn() || !(output.Weight > 0.0f)) continue;
        last = &output;
        running += output.Weight;
        // The comparison is strict, so a target of 0 lands on the first output with positive
        // weight.
        if (running > target) {
            result.emplace_back(output.Item.get(), output.Amount);
            return;
        }
    }
    // Covers float rounding: if no running sum passes the target, the last eligible output is
    // given rather than nothing.
    if (last != nullptr) result.emplace_back(last->Item.get(), last->Amount);
}

} // namespace

BioRootOutputStackBuilder::BioRootOutputStackBuilder(Engine::IRandomValueSource& random) : random_(BelowOne(random)) {}

std::vector<ItemStack> BioRootOutputStackBuilder::Roll(const BioRootMaterialItemConfig* material) {
    // Without a material, neither the pity nor the reward state is touched.
    if (material == nullptr) return {};
    std::vector<ItemStack> result = Roll(material->Outputs, material->RollGroups);
    // Pity sees the plain base roll; the progressive reward sees the list after pity has worked on
    // it. Swapping the two would change what each of them is given.
    dropPity_.Apply(material, result, random_);
    progressiveRewards_.Apply(material, result, random_);
    return result;
}

std::vector<ItemStack> BioRootOutputStackBuilder::Roll(const Outputs& outputs, const RollGroups& rollGroups) {
    std::vector<ItemStack> result;
    if (!outputs) return result;
    // Checked before the first draw, so a malformed configuration throws without using up random
    // values.
    CheckRollGroups(outputs, rollGroups);
    for (const BioRootMaterialOutput& output : *outputs) {
        // Group numbers below 1 mean ungrouped: each such output rolls for itself.
        if (output.RollGroup < 1 && output.ShouldSpawn(random_)) result.emplace_back(output.Item.get(), output.Amount);
    }
    if (!rollGroups) return result;
    for (const BioRootRollGroupConfig& group : *rollGroups) {
        switch (group.SelectionMode) {
        case BioRootRollSelectionMode::Independent:
            for (const BioRootMaterialOutput& output : *outputs) {
                if (output.RollGroup == group.Id && output.ShouldSpawn(random_))
                    result.emplace_back(output.Item.get(), output.Amount);
            }
            break;
        case BioRootRollSelectionMode::WeightedOne:
            RollWeightedOne(group, *outputs, random_, result);
            break;
        // List order is priority here. If two outputs would each succeed half the time, the first
        // comes in 50% of rolls, the second in 25%, and nothing in 25%.
        case BioRootRollSelectionMode::FirstSuccessful:
            for (const BioRootMaterialOutput& output : *outputs) {
                if (output.RollGroup == group.Id && output.ShouldSpawn(random_)) {
                    result.emplace_back(output.Item.get(), output.Amount);
                    break;
                }
            }
            break;
        default:
            CheckSelectionMode(group.SelectionMode);
        }
    }
    return result;
}

bool BioRootOutputStackBuilder::CanStoreAllPossibleRolls(const Outputs& outputs, const RollGroups& rollGroups,
                                                         const Inventory::Inventory* inventory) const {
    return CanStoreAll(outputs, rollGroups, inventory, {});
}

bool BioRootOutputStackBuilder::CanStoreAllPossibleRolls(const BioRootMaterialItemConfig& material,
                                                         const Inventory::Inventory* inventory) const {
    std::vector<ItemStack> reward;
    if (material.ProgressiveReward && material.ProgressiveReward->Item != nullptr)
        reward.emplace_back(material.ProgressiveReward->Item.get(), 1);
    return CanStoreAll(material.Outputs, material.RollGroups, inventory, reward);
}

// Splits the outputs into stacks that may all arrive together and groups that give one output at
// most, then tests each combination of the groups' choices on top of the former. Absent outputs
// answer false, whereas a present but empty list with no extra stacks answers true.
bool BioRootOutputStackBuilder::CanStoreAll(const Outputs& outputs, const RollGroups& rollGroups,
                                            const Inventory::Inventory* inventory, const std::vector<ItemStack>& extra) const {
    // Reset before the early return, so a refused check reports 0 rather than the count of an
    // earlier one.
    lastCombinationsTried_ = 0;
    if (!outputs || inventory == nullptr) return false;
    CheckRollGroups(outputs, rollGroups);
    const auto findGroup = [&rollGroups](int id) -> const BioRootRollGroupConfig* {
        if (!rollGroups) return nullptr;
        for (const BioRootRollGroupConfig& group : *rollGroups) {
            if (group.Id == id) return &group;
        }
        return nullptr;
    };

    std::vector<ItemStack> fixed;
    std::vector<int> exclusiveIds;
    for (const BioRootMaterialOutput& output : *outputs) {
        if (!output.CanSpawn()) continue;
        const BioRootRollGroupConfig* group = output.RollGroup > 0 ? findGroup(output.RollGroup) : nullptr;
        if (group == nullptr || group->SelectionMode == BioRootRollSelectionMode::Independent) {
            // Independent outputs can all succeed in the same roll, so the worst case holds every
            // one with a chance above zero.
            if (output.Chance > 0.0f) fixed.emplace_back(output.Item.get(), output.Amount);
            continue;
        }
        // A group is judged once, at its first spawnable output; a group that can give nothing is
        // left out and does not multiply the search.
        if (std::find(exclusiveIds.begin(), exclusiveIds.end(), group->Id) != exclusiveIds.end()) continue;
        const bool canProduce = std::any_of(outputs->begin(), outputs->end(), [group](const BioRootMaterialOutput& other) {
            if (other.RollGroup != group->Id || !other.CanSpawn()) return false;
            if (group->SelectionMode == BioRootRollSelectionMode::WeightedOne)
                return group->DropChance > 0.0f && other.Weight > 0.0f;
            return other.Chance > 0.0f;
        });
        if (canProduce) exclusiveIds.push_back(group->Id);
    }
    fixed.insert(fixed.end(), extra.begin(), extra.end());

    std::vector<std::vector<const BioRootMaterialOutput*>> choices;
    for (int id : exclusiveIds) {
        // The null option stands for the group giving nothing. Groups with 2 and 3 spawnable
        // outputs therefore make 3 * 4 = 12 combinations when all of them fit.
        std::vector<const BioRootMaterialOutput*> options{nullptr};
        for (const BioRootMaterialOutput& output : *outputs) {
            if (output.RollGroup == id && output.CanSpawn()) options.push_back(&output);
        }
        choices.push_back(std::move(options));
    }

    std::vector<ItemStack> combination = fixed;
    // Depth-first over the groups, with one shared list: each option is pushed, the remaining
    // groups are tried, and it is popped again, so sibling branches start from the same stacks.
    std::function<bool(std::size_t)> search = [&](std::size_t groupIndex) {
        if (groupIndex == choices.size()) {
            ++lastCombinationsTried_;
            // An outcome with no stacks fits by definition, and the inventory is not asked.
            return combination.empty() || inventory->CanAddStacks(combination);
        }
        for (const BioRootMaterialOutput* option : choices[groupIndex]) {
            if (option != nullptr) combination.emplace_back(option->Item.get(), option->Amount);
            const bool fits = search(groupIndex + 1);
            if (option != nullptr) combination.pop_back();
            if (!fits) return false;
        }
        return true;
    };
    return search(0);
}

// Gives only the shortfall: an output of 5 with 2 held yields a stack of 3, and one already
// covered yields none. A null inventory counts as holding nothing.
std::vector<ItemStack> BioRootOutputStackBuilder::GetMissingStacks(const Outputs& outputs,
                                                                   const Inventory::Inventory* inventory) const {
    std::vector<ItemStack> missing;
    if (!outputs) return missing;
    for (const BioRootMaterialOutput& output : *outputs) {
        if (!output.CanSpawn()) continue;
        const int have = inventory != nullptr ? inventory->CountItem(output.Item.get()) : 0;
        if (output.Amount - have > 0) missing.emplace_back(output.Item.get(), output.Amount - have);
    }
    return missing;
}

std::vector<ItemStack> BioRootOutputStackBuilder::GetMissingStacks(const Outputs& outputs,
                                                                   const std::vector<ItemStack>& existingStacks) const {
    std::vector<ItemStack> missing;
    if (!outputs) return missing;
    for (const BioRootMaterialOutput& output : *outputs) {
        if (!output.CanSpawn()) continue;
        int have = 0;
        for (const ItemStack& stack : existingStacks) {
            // Stacks match by item pointer alone, and amounts spread over several stacks are
            // summed.
            if (stack.Item() == output.Item.get()) have += stack.Amount();
        }
        if (output.Amount - have > 0) missing.emplace_back(output.Item.get(), output.Amount - have);
    }
    return missing;
}

// Chances and groups are ignored, so outputs that exclude each other in a roll appear here side by
// side.
std::vector<ItemStack> BioRootOutputStackBuilder::GetPotentialStacks(const Outputs& outputs) const {
    std::vector<ItemStack> stacks;
    if (!outputs) return stacks;
    for (const BioRootMaterialOutput& output : *outputs) {
        if (output.CanSpawn()) stacks.emplace_back(output.Item.get(), output.Amount);
    }
    return stacks;
}

} // namespace Runtime::Bioroot
