#pragma once
#include <string>

namespace Engine {
class GameObject;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Runtime::UI::Inventory {
class InventorySlotView;
}

namespace Content {

// Turns an object made from the inventory slot template into a cell: the template's icon
// and count become the cell's, and a quality frame and a selection image are added.
Runtime::UI::Inventory::InventorySlotView& AddInventorySlotView(Engine::GameObject& slot);

// A cell from the slot template under the parent, sized 96 x 96; throws when the template
// is not registered.
Runtime::UI::Inventory::InventorySlotView& CreateInventoryCell(Engine::Scene& scene,
                                                               const Engine::TemplateLibrary& templates,
                                                               Engine::GameObject& parent, const std::string& name);

} // namespace Content
