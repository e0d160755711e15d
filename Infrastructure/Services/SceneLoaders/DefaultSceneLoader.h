#pragma once
#include <memory>

#include "Infrastructure/Services/SceneLoaders/SceneName.h"

namespace Engine { class AsyncOperation; }

namespace Infrastructure::Services::SceneLoaders {

// Starts single-mode scene loads by name; keeps no state.
class DefaultSceneLoader {
public:
    std::shared_ptr<Engine::AsyncOperation> LoadScene(SceneName sceneName) const;
};

} // namespace Infrastructure::Services::SceneLoaders
