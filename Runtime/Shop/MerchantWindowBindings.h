#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Shop {

// With the merchant bound, its window under itself, as the shop computer's window and as
// the trader stand's window.
void BindMerchantShopWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The delivery chest's window, when the scene has one, under itself and as the chest's window.
void BindDeliveryChestWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Shop
