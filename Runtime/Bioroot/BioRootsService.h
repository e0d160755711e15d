#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Runtime::Bioroot {

class BioRootProcessor;

// The scene's bioroot machines, for the save participant and the day-one tutorial.
class BioRootsService {
public:
    explicit BioRootsService(std::vector<BioRootProcessor*> sceneBioRoots = {});

    // Machines destroyed since read as missing and are left out.
    std::vector<BioRootProcessor*> BioRoots() const;
    const std::vector<Engine::WeakRef<BioRootProcessor>>& SceneBioRoots() const { return sceneBioRoots_; }

private:
    std::vector<Engine::WeakRef<BioRootProcessor>> sceneBioRoots_;
};

} // namespace Runtime::Bioroot
