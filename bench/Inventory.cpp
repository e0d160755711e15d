// What the inventory window costs: opening it binds and refreshes both grids (35 cells)
// and the details, then the canvas rebuilds (goal: under 2 ms, an eighth of a frame);
// and one frame of a drag asks every cell whether it takes the carried stack and moves
// the ghost (goal: under 0.1 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Content/Scenes/GameplayInventoryWindow.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Inventory/GardenItemDetails.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Inventory/InventoryDragVisual.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "bench/Support/EnglishGameText.h"

namespace {

namespace Items = Config::Inventory::Item;
using Runtime::Inventory::ItemStack;
using Runtime::UI::Inventory::InventoryGridPanel;

using Runtime::Localization::GameLocalization;

// The game's inventory window over a full player inventory, bound to a drag service,
// its labels translated into English.
struct InventoryScreen {
    // Declared first and so destroyed last: the grids inside the host's scene are constructed with
    // this service, and it must outlive them.
    Runtime::UI::Inventory::InventoryDragService drag;
    Engine::MemoryResources resources;
    // Built from resources, so it has to stay below it.
    BenchSupport::EnglishGameText text{resources};
    Engine::Host host;
    // The stacks are made from a raw pointer to this item, so something must own it while they
    // exist.
    std::shared_ptr<Items::InventoryItemConfig> soil = std::make_shared<Items::InventoryItemConfig>();
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::UI::Windows::PlayerInventoryWindow* window = nullptr;

    InventoryScreen() {
        Engine::Screen::SetSize(1920, 1080);
        soil->SetName("Items/Soil");
        soil->Id = "fertile_soil";
        soil->ItemType = Items::ItemType::Resource;
        soil->Stackable = true;
        // Above the largest stack made below, which is 35, so every stack fits its slot and none
        // is full.
        soil->MaxStack = 50;
        Content::RegisterUiControlTemplates(host.Templates(), resources);
        host.Scenes().Register("Inventory", [this](Engine::Scene& scene) {
            Engine::UI::UiFactory::CreateEventSystem(scene);
            auto& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "Canvas");
            window = &Content::BuildPlayerInventoryWindow(scene, host.Templates(), nullptr, canvas);
            inventory = &scene.CreateGameObject("Player").AddComponent<Runtime::Inventory::Inventory>();
            // 35 slots, of which the first 8 are the hotbar. The benchmarks bind the same split:
            // slots 0 to 7 to the hotbar grid and 8 to 34 to the backpack. Change one and the
            // other must follow.
            inventory->ConfigureSlots(35, 8);
            // Slot 0 holds 1, slot 34 holds 35: no cell is empty and no two show the same count.
            for (int i = 0; i < 35; ++i) inventory->TryAddStackToSlot(i, ItemStack(soil.get(), 1 + i));
            for (InventoryGridPanel* grid : {window->backpackGrid, window->hotbarGrid}) grid->Construct(drag);
            window->itemDetails->Construct(*inventory, nullptr, nullptr);
            // A product for the same soil, so the details have a matching shop entry whichever
            // slot is selected. The list keeps it after this local is gone.
            auto product = std::make_shared<Config::Shop::MerchantProductConfig>();
            product->Item = soil;
            window->itemDetails->Products = {product};
        });
        host.Scenes().LoadScene("Inventory");
        // One frame outside the timing, so the first pass does not pay for the scene's start.
        host.Step(1.0f / 60.0f);
    }
};

void BM_OpenTheInventoryBindingBothGridsAndDetails(benchmark::State& state) {
    InventoryScreen screen;
    int selected = 0;
    for (auto _ : state) {
        // The arguments after the inventory are the first slot and the number of slots: 8 + 27 =
        // 35.
        screen.window->backpackGrid->Bind(screen.inventory, 8, 27, true, true);
        screen.window->hotbarGrid->Bind(screen.inventory, 0, 8, true, true);
        // Moves on each pass, so the details never get the slot they already show.
        selected = (selected + 1) % 35;
        screen.window->itemDetails->Select(selected);
        // No frame is stepped in this loop, so the rebuild is asked for here to be part of the
        // time.
        Engine::UI::Canvas::ForceUpdateCanvases();
    }
}
BENCHMARK(BM_OpenTheInventoryBindingBothGridsAndDetails)->Unit(benchmark::kMicrosecond);

void BM_DragFrameAsksEveryCell(benchmark::State& state) {
    InventoryScreen screen;
    InventoryGridPanel& backpack = *screen.window->backpackGrid;
    InventoryGridPanel& hotbar = *screen.window->hotbarGrid;
    // Both grids are bound before the drag, since it starts from a backpack cell. The drag is
    // begun once and not ended, so every timed frame asks about the same carried stack.
    backpack.Bind(screen.inventory, 8, 27, true, true);
    hotbar.Bind(screen.inventory, 0, 8, true, true);
    backpack.TryBeginDrag(0, backpack.slotViews[0].GetLive());
    auto* ghost = screen.host.Scenes().ActiveScene()->FindFirst<Runtime::UI::Inventory::InventoryDragVisual>(true);
    // Each frame the pointer is over one cell (entered and left in turn) and every cell is asked.
    Engine::UI::PointerEventData pointer;
    // Counts through both grids as one row: 0 to 26 are backpack cells, 27 to 34 hotbar cells. At
    // 30 the pointer is over hotbar cell 30 - 27 = 3.
    std::size_t over = 0;
    for (auto _ : state) {
        int accepting = 0;
        for (InventoryGridPanel* grid : {&backpack, &hotbar}) {
            // The question goes to the grid and takes no cell, so it is repeated once per cell: 27
            // + 8 = 35 times a frame.
            for (std::size_t i = 0; i < grid->slotViews.size(); ++i) accepting += grid->CanDropCurrentDrag() ? 1 : 0;
        }
        InventoryGridPanel& grid = over < 27 ? backpack : hotbar;
        auto* cell = grid.slotViews[over < 27 ? over : over - 27].GetLive();
        cell->OnPointerEnter(pointer);
        // Left in the same frame, so no highlight is carried into the next one.
        cell->OnPointerExit(pointer);
        over = (over + 1) % 35;
        // Called directly in place of a host step, which would add the rest of the scene to the
        // time.
        if (ghost) ghost->Update();
        // Keeps the compiler from dropping the count, and the questions with it, as unused.
        benchmark::DoNotOptimize(accepting);
    }
}
BENCHMARK(BM_DragFrameAsksEveryCell)->Unit(benchmark::kMicrosecond);

} // namespace
