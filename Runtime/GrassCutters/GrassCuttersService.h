#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Runtime::GrassCutters {

class GrassCutter;

// The scene's mowers, as the scene builder lists them.
class GrassCuttersService {
public:
    explicit GrassCuttersService(const std::vector<GrassCutter*>& sceneGrassCutters = {});

    // Freed mowers read as null.
    const std::vector<Engine::WeakRef<GrassCutter>>& SceneGrassCutters() const { return cutters_; }
    std::vector<GrassCutter*> GrassCutters() const;

private:
    std::vector<Engine::WeakRef<GrassCutter>> cutters_;
};

} // namespace Runtime::GrassCutters
