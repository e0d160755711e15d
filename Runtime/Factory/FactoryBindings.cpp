/*
 * Binds the scene object factory as a single instance and passes it the container through which it
 * instantiates templates.
 */
#include "Runtime/Factory/FactoryBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"

namespace Runtime::Factory {

void BindObjectFactory(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<ISceneObjectFactory>().To<InjectingSceneObjectFactory>().AsSingle().WithArguments(&c);
}

} // namespace Runtime::Factory
