#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Runtime::Curtain { class SceneLoadCurtain; }

namespace Runtime::Bootstrappers {

// Start-up of the Init scene: loads Gameplay in the background with activation held and
// lets it activate once the loading curtain is done.
class InitBootstrapper final : public Engine::Behaviour {
public:
    void Construct(Curtain::SceneLoadCurtain& curtain);

    void Start() override;

private:
    Curtain::SceneLoadCurtain* curtain_ = nullptr;
};

} // namespace Runtime::Bootstrappers
