#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Shop {

// The trade policy, the random provider and the assortment roller.
void BindMerchantTrade(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The truck's schedule, the shop over the installer's catalogue, the delivery chest and
// the truck under itself and as the delivery arrival service.
void BindMerchant(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Shop
