#pragma once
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

} // namespace Engine::DI
