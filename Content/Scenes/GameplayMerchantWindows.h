#pragma once

namespace Engine {
class GameObject;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}
namespace Runtime::UI::Windows {
class DeliveryChestWindow;
class MerchantShopWindow;
} // namespace Runtime::UI::Windows

namespace Content {

// The merchant's work windows on the screen canvas, for the controller to register and
// the installer to bind.
struct GameplayMerchantWindows {
    Runtime::UI::Windows::MerchantShopWindow* Shop = nullptr;
    Runtime::UI::Windows::DeliveryChestWindow* Chest = nullptr;
};

inline constexpr int MerchantProductCardCount = 12;

// The merchant window (tabs, six category buttons, twelve cards, the detail pane) and the
// delivery chest window (a page of the chest beside the backpack and the hotbar).
GameplayMerchantWindows BuildGameplayMerchantWindows(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                                     const Engine::UI::SpriteRegistry* sprites, Engine::GameObject& canvas);

} // namespace Content
