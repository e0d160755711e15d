#pragma once

namespace Engine { class Scene; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

// The field of plant places in front of the house: 5 lanes 2.5 m apart (lane 0 west) by
// 9 columns 1.8 m deep (column 0 at the house), and the plant card's place.
inline constexpr int FieldLanes = 5;
inline constexpr int FieldColumns = 9;
inline constexpr float FieldLaneSpacing = 2.5f;
inline constexpr float FieldColumnSpacing = 1.8f;
// The centre of lane 0, column 0.
inline constexpr float FieldWestX = -5.0f;
inline constexpr float FieldHouseZ = -1.5f;

void BuildGardenField(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer);

} // namespace Content
