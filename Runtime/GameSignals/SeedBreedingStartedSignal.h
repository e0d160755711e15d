#pragma once

namespace Config::SeedBreeding { class SeedCrossRecipeConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Runtime::GameSignals {

// A seed cross started processing at the breeding workbench.
// Published by value: the bus and every listener get their own copy.
struct SeedBreedingStartedSignal {
    ::Runtime::SeedBreeding::SeedBreedingWorkbench* Workbench = nullptr;
    const ::Config::SeedBreeding::SeedCrossRecipeConfig* Recipe = nullptr;
};

} // namespace Runtime::GameSignals
