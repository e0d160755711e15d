/*
 * Fills a scene's container in a fixed order: shared bindings, installers, injection of scene
 * objects, then root services; a standard exception from these steps is logged and becomes false.
 */
#include "Engine/DI/MonoInstaller.h"

#include <exception>
#include <memory>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"

namespace Engine::DI {

bool InstallScene(Scene& scene, const std::function<void(Container&)>& setup) {
    std::vector<MonoInstaller*> installers = scene.FindAll<MonoInstaller>(true);
    if (installers.empty()) return false;
    auto container = std::make_unique<Container>(&scene);
    Container& c = *container;
    // The move empties the local pointer, so later steps use the reference taken before it.
    scene.SetContainer(std::move(container));
    try {
        if (setup) setup(c);
        for (MonoInstaller* installer : installers) installer->Install(c);
        // Waits for the last installer, so objects can receive contracts bound by any of them.
        c.InjectScene(scene);
        c.ResolveRoots();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, "Installing scene '" + scene.Name() + "'");
        return false;
    }
}

} // namespace Engine::DI
