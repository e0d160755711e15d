#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Color.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Engine {
class Component;
}
namespace Engine::UI {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::UI::Inventory {

class InventoryDragService;

// The ghost of a real drag: the carried item's icon and amount, following the pointer on
// top of its canvas while the drag lasts. One per scene, made by the first grid that needs it.
class InventoryDragVisual final : public Engine::Behaviour {
public:
    static constexpr Engine::UI::Color TransparentBackground{1, 1, 1, 0};
    static constexpr const char* ObjectName = "InventoryDragVisual";
    static constexpr float MinimumSize = 96.0f;
    static constexpr float ShownAlpha = 0.94f;

    Engine::UI::RectTransform* rectTransform = nullptr;
    Engine::UI::Canvas* parentCanvas = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    Engine::UI::Image* backgroundImage = nullptr;
    Engine::UI::Image* iconImage = nullptr;
    Engine::UI::TextLabel* amountText = nullptr;

    // Nothing without a context or a service, or when the context's scene has no canvas.
    static InventoryDragVisual* EnsureExists(Engine::Component* context, InventoryDragService* service);

    void Construct(InventoryDragService& service);
    void Initialize(InventoryDragService* service);
    void Show(const ::Runtime::Inventory::ItemStack& stack);
    void Hide();
    InventoryDragService* DragService() const { return dragService_; }
    bool IsShown() const;

    void Update() override;
    void OnDestroy() override;

private:
    void BuildGhost();
    void FollowPointer();

    InventoryDragService* dragService_ = nullptr;
    Engine::Subscription started_;
    Engine::Subscription finished_;
};

} // namespace Runtime::UI::Inventory
