#pragma once

namespace Engine {
class GameObject;
class IResources;
} // namespace Engine
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

inline constexpr const char* ReadyPotIdPrefix = "Day1_ReadyPeaShooterPot";

// The greenhouse's growing corner: three ripe pea-shooter pots and three empty ones on the
// potting bench and an incubator bench of six pot places. Soil, seeds, accelerators and
// pots come from the bioroot machine and the merchant.
void BuildGreenhousePots(Engine::GameObject& greenhouse, Engine::IResources& resources,
                         Runtime::Installers::GameplayInstaller& installer);

} // namespace Content
