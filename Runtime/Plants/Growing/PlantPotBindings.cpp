#include "Runtime/Plants/Growing/PlantPotBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"
#include "Runtime/Processes/ProcessAccelerationService.h"
#include "Runtime/Shop/PotPlacementService.h"

namespace Runtime::Plants::Growing {

void BindProcessAcceleration(Engine::DI::Container& container, const Installers::GameplayInstaller&) {
    container.Bind<Processes::ProcessAccelerationService>().AsSingle();
}

void BindPotPlacement(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (installer.PotPlacementService) {
        container.Bind<Shop::PotPlacementService>().FromInstance(*installer.PotPlacementService);
    }
}

void BindPlantPots(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    container.Bind<PlantPotsService>().FromInstance(std::make_shared<PlantPotsService>(installer.ScenePlantPots));
}

} // namespace Runtime::Plants::Growing
