#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::UI::PlantInspection {

// The plant card, found in the scene, under IPlantInspectionService (bound with seed breeding).
void BindPlantInspection(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::UI::PlantInspection
