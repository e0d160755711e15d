/*
 * Registers one ready-made PlantPotsService, built at bind time from the scene's list of pots, so
 * everyone who resolves it shares that instance.
 */
#include "Runtime/Plants/Growing/PlantPotBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"

namespace Runtime::Plants::Growing {

void BindPlantPots(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    container.Bind<PlantPotsService>().FromInstance(std::make_shared<PlantPotsService>(scene.List<PlantPot>()));
}

} // namespace Runtime::Plants::Growing
