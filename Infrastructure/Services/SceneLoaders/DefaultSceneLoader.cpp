/*
 * Turns a scene value into its name and hands that to the scene manager, returning the pending
 * load.
 */
#include "Infrastructure/Services/SceneLoaders/DefaultSceneLoader.h"

#include "Engine/Scene/SceneManager.h"

namespace Infrastructure::Services::SceneLoaders {

std::shared_ptr<Engine::AsyncOperation> DefaultSceneLoader::LoadScene(SceneName sceneName) const {
    return scenes_.LoadSceneAsync(ToString(sceneName));
}

} // namespace Infrastructure::Services::SceneLoaders
