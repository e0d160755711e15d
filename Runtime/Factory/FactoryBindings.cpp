#include "Runtime/Factory/FactoryBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Factory {

void BindObjectFactory(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller&) {
    c.Bind<ISceneObjectFactory>().To<InjectingSceneObjectFactory>().AsSingle().WithArguments(&c);
}

} // namespace Runtime::Factory
