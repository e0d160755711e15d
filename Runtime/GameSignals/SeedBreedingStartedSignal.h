#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::SeedBreeding { class SeedCrossRecipeConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Runtime::GameSignals {

// A seed cross started processing at the breeding workbench.
// Published by value: the bus and every listener get their own copy.
class SeedBreedingStartedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    SeedBreedingStartedSignal(::Runtime::SeedBreeding::SeedBreedingWorkbench* workbench,
        const ::Config::SeedBreeding::SeedCrossRecipeConfig* recipe)
        : workbench_(workbench), recipe_(recipe) {}

    ::Runtime::SeedBreeding::SeedBreedingWorkbench* Workbench() const { return workbench_; }
    const ::Config::SeedBreeding::SeedCrossRecipeConfig* Recipe() const { return recipe_; }

private:
    ::Runtime::SeedBreeding::SeedBreedingWorkbench* workbench_;
    const ::Config::SeedBreeding::SeedCrossRecipeConfig* recipe_;
};

} // namespace Runtime::GameSignals
