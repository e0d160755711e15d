#pragma once

namespace Runtime::SeedBreeding {

class SeedBreedingWorkbench;

// How the workbench opens its window.
class ISeedBreedingInteractionPresenter {
public:
    virtual ~ISeedBreedingInteractionPresenter() = default;
    // Binds the breeding window to this workbench and opens it.
    virtual void Show(SeedBreedingWorkbench& workbench) = 0;
};

} // namespace Runtime::SeedBreeding
