#pragma once
#include <optional>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Engine/DI/Inject.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Runtime/Bioroot/BioRootDropPity.h"
#include "Runtime/Bioroot/BioRootProgressiveRewards.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Bioroot {

// Turns a finished job's material into item stacks: the base roll of its outputs and groups,
// then drop pity, then the progressive reward. One for the whole scene: its pity and reward
// state is shared by every machine.
class BioRootOutputStackBuilder {
public:
    using Outputs = std::optional<std::vector<Config::Inventory::Item::BioRootMaterialOutput>>;
    using RollGroups = std::optional<std::vector<Config::Inventory::Item::BioRootRollGroupConfig>>;
    using Inject = Engine::DI::Inject<Engine::IRandomValueSource&>;

    // Draws from the platform's random source; tests hand in a scripted one.
    explicit BioRootOutputStackBuilder(Engine::IRandomValueSource& random);

    std::vector<Inventory::ItemStack> Roll(const Config::Inventory::Item::BioRootMaterialItemConfig* material);
    // The base roll alone. A repeated group id or an output naming a missing group throws
    // std::logic_error; an unknown selection mode std::out_of_range.
    std::vector<Inventory::ItemStack> Roll(const Outputs& outputs, const RollGroups& rollGroups);

    // Whether every possible outcome of the base roll fits into the inventory.
    bool CanStoreAllPossibleRolls(const Outputs& outputs, const RollGroups& rollGroups,
                                  const Inventory::Inventory* inventory) const;
    // The same with the material's progressive reward added to every outcome: the reward can
    // come with any job, so a world job is only started when it fits too.
    bool CanStoreAllPossibleRolls(const Config::Inventory::Item::BioRootMaterialItemConfig& material,
                                  const Inventory::Inventory* inventory) const;
    // How many outcomes the last storage check tried (the search stops at the first misfit).
    int LastCombinationsTried() const { return lastCombinationsTried_; }

    std::vector<Inventory::ItemStack> GetMissingStacks(const Outputs& outputs, const Inventory::Inventory* inventory) const;
    std::vector<Inventory::ItemStack> GetMissingStacks(const Outputs& outputs,
                                                       const std::vector<Inventory::ItemStack>& existingStacks) const;
    std::vector<Inventory::ItemStack> GetPotentialStacks(const Outputs& outputs) const;

    BioRootDropPity& DropPity() { return dropPity_; }
    BioRootProgressiveRewards& ProgressiveRewards() { return progressiveRewards_; }
    const BioRootDropPity& DropPity() const { return dropPity_; }
    const BioRootProgressiveRewards& ProgressiveRewards() const { return progressiveRewards_; }

private:
    bool CanStoreAll(const Outputs& outputs, const RollGroups& rollGroups, const Inventory::Inventory* inventory,
                     const std::vector<Inventory::ItemStack>& extra) const;

    Config::Inventory::Item::BioRootRandomSource random_;
    BioRootDropPity dropPity_;
    BioRootProgressiveRewards progressiveRewards_;
    mutable int lastCombinationsTried_ = 0;
};

} // namespace Runtime::Bioroot
