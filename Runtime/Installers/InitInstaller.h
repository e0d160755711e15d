#pragma once
#include "Engine/DI/MonoInstaller.h"

namespace Engine { class Template; }

namespace Runtime::Installers {

// Composition root of the Init scene: the loading curtain, made from its template when
// the bootstrapper is injected.
class InitInstaller final : public Engine::DI::MonoInstaller {
public:
    const Engine::Template* Curtain = nullptr;

protected:
    void InstallBindings() override;
};

} // namespace Runtime::Installers
