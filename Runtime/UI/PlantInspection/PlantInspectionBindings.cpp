/*
 * Resolves the card's interface to the PlantInspectionView component found in the scene hierarchy,
 * so the scene has to contain one.
 */
#include "Runtime/UI/PlantInspection/PlantInspectionBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/UI/PlantInspection/IPlantInspectionService.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"

namespace Runtime::UI::PlantInspection {

void BindPlantInspection(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<IPlantInspectionService>().To<PlantInspectionView>().FromComponentInHierarchy();
}

} // namespace Runtime::UI::PlantInspection
