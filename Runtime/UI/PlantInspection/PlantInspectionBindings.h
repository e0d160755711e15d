#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::UI::PlantInspection {

// The plant card, found in the scene, under IPlantInspectionService (bound with seed breeding).
void BindPlantInspection(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::UI::PlantInspection
