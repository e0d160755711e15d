#pragma once

namespace Config::Shop {
class MerchantCatalogConfig;
}
namespace Engine {
class GameObject;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}
namespace Runtime::UI::Windows {
class PlayerInventoryWindow;
}

namespace Content {

// The player's inventory window under the screen canvas: a backdrop that takes no
// presses (a press on it is outside all UI and closes the window), the backpack grid of
// 27 cells over slots 8-34, the hotbar grid of 8, the item details and a close button.
Runtime::UI::Windows::PlayerInventoryWindow& BuildPlayerInventoryWindow(Engine::Scene& scene,
                                                                        const Engine::TemplateLibrary& templates,
                                                                        const Engine::UI::SpriteRegistry* sprites,
                                                                        Engine::GameObject& canvas);

// The details price every item the merchant's catalogue lists.
void SetInventoryProducts(Runtime::UI::Windows::PlayerInventoryWindow& window,
                          const Config::Shop::MerchantCatalogConfig& catalog);

} // namespace Content
