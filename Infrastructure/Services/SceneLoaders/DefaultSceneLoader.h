#pragma once
#include <memory>

#include "Infrastructure/Services/SceneLoaders/SceneName.h"

namespace Engine {
class AsyncOperation;
class SceneManager;
} // namespace Engine

namespace Infrastructure::Services::SceneLoaders {

// Starts single-mode scene loads by name; keeps no state.
class DefaultSceneLoader {
public:
    explicit DefaultSceneLoader(Engine::SceneManager& scenes) : scenes_(scenes) {}
    std::shared_ptr<Engine::AsyncOperation> LoadScene(SceneName sceneName) const;

private:
    Engine::SceneManager& scenes_;
};

} // namespace Infrastructure::Services::SceneLoaders
