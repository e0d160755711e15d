#pragma once
#include <functional>

#include "Engine/DI/Container.h"
#include "Engine/Scene/Component.h"

namespace Engine::DI {

// A scene's composition root: a component whose InstallBindings fills the scene's
// container before any object of the scene is injected or woken.
class MonoInstaller : public Component {
public:
    void Install(Container& container) {
        container_ = &container;
        InstallBindings();
    }

protected:
    virtual void InstallBindings() = 0;
    Container& GetContainer() const { return *container_; }

private:
    Container* container_ = nullptr;
};

// Gives a scene with installers its container: `setup` binds what every container gets,
// then the installers fill it and the scene's objects are injected. False when the scene
// has no installer or the installation failed (logged); a half-built container stays on
// the scene, but its hooks must not run.
bool InstallScene(Scene& scene, const std::function<void(Container&)>& setup);

} // namespace Engine::DI
