/*
 * Sets up a small running game for inventory UI tests and gives them short ways to build and read
 * it. SetUp installs scripted input, loads an empty scene, and adds the canvas, two inventories
 * and a few items. Tests then build grids from cells at known screen points, bind them, and step
 * the host with Frame(). The grids share one drag service, which lets a stack go from one to
 * another. The scene owns the objects behind the raw pointers, so those hold only as long as the
 * objects live.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Inventory/ItemQualityDisplay.h"

namespace InventoryUiTesting {

namespace Items = Config::Inventory::Item;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::InventorySlot;
using Runtime::Inventory::ItemQuality;
using Runtime::UI::Inventory::InventoryDragService;
using Runtime::UI::Inventory::InventoryGridPanel;
using Runtime::UI::Inventory::InventorySlotView;

inline std::shared_ptr<Items::ItemQualityBalanceConfig> Qualities() {
    auto config = std::make_shared<Items::ItemQualityBalanceConfig>();
    config->SetName("Items/TestQualities");
    // Tiers holds no list until emplace() makes one, and the loop below pushes into that list.
    config->Tiers.emplace();
    const glm::vec4 colours[] = {{0.85f, 0.87f, 0.89f, 1}, {0.31f, 0.64f, 1.0f, 1}, {0.7f, 0.42f, 1.0f, 1}};
    const char* names[] = {"Обычное", "Редкое", "Эпическое"};
    for (int i = 0; i < 3; ++i) {
        Items::ItemQualityTierConfig tier;
        // The tiers take the quality values 0, 1 and 2; tests use a higher value to get a quality
        // without a tier.
        tier.Quality = static_cast<ItemQuality>(i);
        tier.DisplayName = names[i];
        tier.Color = colours[i];
        config->Tiers->push_back(tier);
    }
    return config;
}

// A host with one live scene: an overlay canvas and event system on a 1920 x 1080 screen,
// scripted input, the player's 35-slot inventory and a 12-slot chest.
class InventoryUiFixture : public ::testing::Test {
public:
    void SetUp() override {
        // The screen size is shared by the whole process. Cell positions are given in its pixels,
        // so it is fixed here and put back in TearDown.
        Engine::Screen::SetSize(1920, 1080);
        // Logged qualities are remembered across tests. Without the reset, an error already logged
        // by one test would be missing from the count in a later one.
        Runtime::UI::Inventory::ItemQualityDisplay::ResetLogged();
        script = std::make_shared<Engine::ScriptedInputBackend>();
        // The input goes in before the scene and its event system are made.
        Engine::InputSystem::Install(host, script);
        host.Scenes().Register("InventoryUi", [](Engine::Scene&) {});
        host.Scenes().LoadScene("InventoryUi");
        scene = host.Scenes().ActiveScene();
        // The lines below dereference the scene, so a failed load has to stop here.
        ASSERT_NE(scene, nullptr);
        Engine::UI::UiFactory::CreateEventSystem(*scene);
        canvas = &Engine::UI::UiFactory::CreateCanvas(*scene, "Canvas");
        player = &scene->CreateGameObject("Player").AddComponent<Inventory>();
        player->ConfigureSlots(35, 8);
        chest = &scene->CreateGameObject("Chest").AddComponent<Inventory>();
        chest->ConfigureSlots(12, 1);
        // The limit of 20 matters to the drag tests: 12 soil do not fit onto a stack of 10.
        soil = Item("fertile_soil", Items::ItemType::Resource, 20);
        seed = Item("pea_seed", Items::ItemType::Seed, 10);
        shovel = Item("garden_shovel", Items::ItemType::Tool, 1);
        Frame();
    }
    void TearDown() override { Engine::Screen::Reset(); }

    // A limit above 1 also makes the item stackable, so 20 gives a stackable item and 1 does not.
    // Stacks are built from the raw pointer, so the caller must hold on to the returned one while
    // they are in use.
    static std::shared_ptr<Items::InventoryItemConfig> Item(const std::string& id, Items::ItemType type, int maxStack) {
        auto item = std::make_shared<Items::InventoryItemConfig>();
        item->SetName("Items/" + id);
        item->Id = id;
        item->DisplayName = id;
        item->ItemType = type;
        item->Stackable = maxStack > 1;
        item->MaxStack = maxStack;
        return item;
    }

    // A cell at a screen point (bottom-left origin), 90 x 90, with icon, amount and frame.
    InventorySlotView& Cell(Engine::GameObject& parent, const std::string& name, glm::vec2 centre) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, parent);
        auto& rect = *go.GetComponent<Engine::UI::RectTransform>();
        // Anchoring to the parent's bottom-left corner with a centred pivot makes the anchored
        // position the cell's centre. A cell at (100, 900) covers x 55 to 145 and y 855 to 945.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({90, 90});
        rect.SetAnchoredPosition(centre);
        go.AddComponent<Engine::UI::Image>();
        auto& view = go.AddComponent<InventorySlotView>();
        auto& icon = Engine::UI::UiFactory::CreateUiObject("Icon", go).AddComponent<Engine::UI::Image>();
        // The icon lies over the cell and must not catch the pointer in its place.
        icon.SetRaycastTarget(false);
        icon.SetEnabled(false);
        view.IconImage = &icon;
        view.AmountText = &Engine::UI::UiFactory::CreateUiObject("Count", go).AddComponent<Engine::UI::TextLabel>();
        view.QualityIndicator =
            &Engine::UI::UiFactory::CreateUiObject("Quality", go).AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
        view.Construct(&qualities);
        return view;
    }

    // A row of cells from a screen point, 100 apart, under one grid object.
    InventoryGridPanel& Grid(const std::string& name, int cells, glm::vec2 first) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, *canvas);
        auto& rect = *go.GetComponent<Engine::UI::RectTransform>();
        // The grid is stretched over the whole canvas, so its bottom-left corner is the screen's
        // and the cells' positions stay screen points.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        auto& grid = go.AddComponent<InventoryGridPanel>();
        for (int i = 0; i < cells; ++i) {
            // Cells are 90 wide and 100 apart, which leaves a gap of 10: cell 0 ends at x 145 and
            // cell 1 begins at 155 for a row starting at 100. The order of insertion is the local
            // index that View() takes.
            grid.slotViews.push_back(&Cell(go, name + " " + std::to_string(i), first + glm::vec2(100.0f * i, 0)));
        }
        grid.Construct(drag);
        return grid;
    }

    // Takes the cell's place in the grid, not the inventory slot: in a grid bound from slot 8,
    // local 0 shows slot 8. The index is not checked.
    InventorySlotView& View(InventoryGridPanel& grid, int local) {
        return *grid.slotViews[static_cast<std::size_t>(local)].GetLive();
    }
    // Gives 0 for a slot that cannot be read as well as for an empty one, so a 0 does not prove
    // that the slot exists. ItemAt does the same with null.
    static int Amount(const Inventory& inventory, int slot) {
        InventorySlot value;
        return inventory.TryGetSlot(slot, value) ? value.Stack().Amount() : 0;
    }
    static const Items::InventoryItemConfig* ItemAt(const Inventory& inventory, int slot) {
        InventorySlot value;
        return inventory.TryGetSlot(slot, value) ? value.Stack().Item() : nullptr;
    }

    // One step of a sixtieth of a second. Scripted input takes effect here.
    void Frame() { host.Step(1.0f / 60.0f); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Services outlive the scene objects that point at them, as the scene's container does.
    Runtime::Inventory::ItemQualityService qualities{Qualities().get()};
    InventoryDragService drag;
    Engine::Host host;
    std::shared_ptr<Engine::ScriptedInputBackend> script;
    // Set in SetUp and owned by the scene. Destroying an object does not reset its pointer here.
    Engine::Scene* scene = nullptr;
    Engine::GameObject* canvas = nullptr;
    Inventory* player = nullptr;
    Inventory* chest = nullptr;
    std::shared_ptr<Items::InventoryItemConfig> soil, seed, shovel;
};

} // namespace InventoryUiTesting
