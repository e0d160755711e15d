/*
 * Keeps weak references to the scene's mowers, so the service does not keep them alive.
 */
#include "Runtime/GrassCutters/GrassCuttersService.h"

#include "Runtime/GrassCutters/GrassCutter.h"

namespace Runtime::GrassCutters {

GrassCuttersService::GrassCuttersService(const std::vector<GrassCutter*>& sceneGrassCutters) {
    for (GrassCutter* cutter : sceneGrassCutters) cutters_.emplace_back(cutter);
}

std::vector<GrassCutter*> GrassCuttersService::GrassCutters() const {
    std::vector<GrassCutter*> result;
    // Freed mowers stay in the result as null, which preserves positions; callers must check each
    // entry.
    for (const auto& cutter : cutters_) result.push_back(cutter.Get());
    return result;
}

} // namespace Runtime::GrassCutters
