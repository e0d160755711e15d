#pragma once

namespace Engine {
class IResources;
class Scene;
} // namespace Engine
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

inline constexpr const char* MerchantCatalogName = "Shop/MerchantCatalog";
inline constexpr const char* MerchantScheduleName = "Shop/MerchantSchedule";

// The merchant: the shop computer in the house, the road east of the house with the
// low-poly truck at its parking spot, the delivery chest by the road and the trader stand
// beside it. Sets the installer's merchant references.
void BuildMerchant(Engine::Scene& scene, Engine::IResources& resources, Runtime::Installers::GameplayInstaller& installer);

} // namespace Content
