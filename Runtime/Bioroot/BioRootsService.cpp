/*
 * Keeps weak references to the machines handed in, skipping null entries, and resolves them anew
 * on each call, so the caller gets a fresh list of those still alive.
 */
#include "Runtime/Bioroot/BioRootsService.h"

#include "Runtime/Bioroot/BioRootProcessor.h"

namespace Runtime::Bioroot {

BioRootsService::BioRootsService(std::vector<BioRootProcessor*> sceneBioRoots) {
    for (BioRootProcessor* machine : sceneBioRoots) {
        if (machine != nullptr) sceneBioRoots_.emplace_back(machine);
    }
}

std::vector<BioRootProcessor*> BioRootsService::BioRoots() const {
    std::vector<BioRootProcessor*> live;
    for (const auto& machine : sceneBioRoots_) {
        if (BioRootProcessor* found = machine.GetLive()) live.push_back(found);
    }
    return live;
}

} // namespace Runtime::Bioroot
