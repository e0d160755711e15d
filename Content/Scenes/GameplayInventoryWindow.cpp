/*
 * Builds the player's inventory window under a canvas: a dimmed backdrop, a backpack grid, a
 * hotbar grid, an item details panel and a close button. BuildPlayerInventoryWindow creates the
 * objects from templates and stores pointers to the grids, details and button in the
 * PlayerInventoryWindow component it returns. The two setters are called on that window afterwards
 * and pass catalog data on to its item details; without details they do nothing. Positions are
 * fixed numbers in design units, so the grids, captions and details panel have to be changed
 * together.
 */
#include "Content/Scenes/GameplayInventoryWindow.h"
#include "Content/Scenes/UiLayout.h"

#include <stdexcept>
#include <utility>
#include <string>

#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Content/Templates/InventoryCell.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Texture.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Inventory/GardenItemDetails.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"

namespace Content {

namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
namespace Theme = Runtime::UI::Theme;
namespace InventoryUi = Runtime::UI::Inventory;

// 27 cells in 9 columns make 3 full rows. The pitch is the cell size plus a gap of 8, so a
// backpack row is 9 * 92 - 8 = 820 wide.
constexpr int BackpackColumns = 9;
constexpr int BackpackCells = 27;
constexpr int HotbarCells = 8;
constexpr float CellSize = 84.0f;
constexpr float CellPitch = 92.0f;

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;
using UiLayout::Label;

// Throws on an unregistered template name before anything is created, so a missing control stops
// the build of the window instead of leaving a null in it.
GameObject& FromTemplate(Engine::Scene& scene, const Engine::TemplateLibrary& templates, const char* name,
                         GameObject& parent) {
    const Engine::Template* found = templates.Find(name);
    if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
    return found->Instantiate(scene, &parent.GetTransform());
}

GameObject& Panel(Engine::Scene& scene, const Engine::TemplateLibrary& templates, const char* templateName,
                  GameObject& parent, const std::string& name) {
    GameObject& panel = FromTemplate(scene, templates, templateName, parent);
    panel.SetName(name);
    // The children are placed by hand, and an active layout group would move them.
    if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
    return panel;
}

// Fills the grid row by row from the top left. The root is stretched over the parent, so topLeft
// is measured in the panel's own coordinates, with y negative downwards. The order of slotViews is
// the cell order, left to right and then down, and columns must not be zero.
InventoryUi::InventoryGridPanel& Grid(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                      GameObject& parent, const std::string& name, int cells, int columns,
                                      glm::vec2 topLeft) {
    GameObject& root = Stretch(Child(parent, name));
    auto& grid = root.AddComponent<InventoryUi::InventoryGridPanel>();
    grid.ownerName = "PlayerInventoryWindow." + name;
    for (int i = 0; i < cells; ++i) {
        auto& cell = CreateInventoryCell(scene, templates, root, name + " Cell " + std::to_string(i));
        const float column = static_cast<float>(i % columns);
        const float row = static_cast<float>(i / columns);
        // Cells are positioned by their centre, hence the added half cell. Backpack cell 13 is
        // column 4, row 1: x = 40 + 42 + 4 * 92 = 450 and y = -136 - 42 - 92 = -270.
        At(cell.GetGameObject(), {0, 1},
           {topLeft.x + CellSize / 2 + column * CellPitch, topLeft.y - CellSize / 2 - row * CellPitch},
           {CellSize, CellSize});
        grid.slotViews.push_back(&cell);
    }
    return grid;
}

// Creates the details panel with empty fields and hands each label, bar and image to
// GardenItemDetails, which needs them to show an item.
InventoryUi::GardenItemDetails& Details(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                        GameObject& panel) {
    using Engine::UI::TextAlignment;
    GameObject& root = Panel(scene, templates, SecondaryPanelTemplateName, panel, "Item Details");
    // Centred at 1060 and 340 wide, it covers 890 to 1230. The backpack grid ends at 40 + 820 =
    // 860, so 30 units stay free on either side within the 1260 wide panel.
    At(root, {0, 1}, {1060, -420}, {340, 640});
    auto& details = root.AddComponent<InventoryUi::GardenItemDetails>();

    auto& icon = At(Child(root, "Icon"), {0.5f, 1}, {0, -80}, {112, 112}).AddComponent<Engine::UI::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // No sprite is set yet, so the image stays disabled until there is an item to show.
    icon.SetEnabled(false);
    details.Icon = &icon;
    details.Title = &Label(root, "Title", "", Theme::UiTextVariant::Heading, TextAlignment::Center);
    At(details.Title->GetGameObject(), {0.5f, 1}, {0, -162}, {310, 44});
    details.Price = &Label(root, "Price", "", Theme::UiTextVariant::Caption, TextAlignment::Center);
    At(details.Price->GetGameObject(), {0.5f, 1}, {0, -198}, {310, 28});
    details.Quality = &Label(root, "Quality", "", Theme::UiTextVariant::Label, TextAlignment::Left);
    // The last argument moves the pivot to the top edge, so -222 is where the line starts and not
    // its middle. The description below is placed the same way.
    At(details.Quality->GetGameObject(), {0.5f, 1}, {0, -222}, {303, 28}, {0.5f, 1});
    details.Description = &Label(root, "Description", "", Theme::UiTextVariant::Body, TextAlignment::TopLeft);
    At(details.Description->GetGameObject(), {0.5f, 1}, {0, -258}, {303, 170}, {0.5f, 1});

    GameObject& stats = At(Child(root, "Stats"), {0.5f, 1}, {0, -420}, {303, 176});
    details.StatsRoot = &stats;
    // Names and colours are read by the same index as StatFills and StatValues, so their order
    // must match the order in which GardenItemDetails fills the stats. Both arrays need at least
    // StatCount entries.
    const char* names[] = {"Урон", "Интервал атаки", "Дальность", "Здоровье"};
    const Engine::UI::Color fills[] = {Theme::FlatNavyUiTheme::Danger(), Theme::FlatNavyUiTheme::Accent(),
                                       Theme::FlatNavyUiTheme::Warning(), Theme::FlatNavyUiTheme::Success()};
    for (int i = 0; i < InventoryUi::GardenItemDetails::StatCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Rows are 40 high and 44 apart, placed by their centre; 151.5 is half of the 303 width.
        // The fourth row is centred at -22 - 132 = -154 and ends at 174, inside the 176 high root.
        GameObject& row = At(Child(stats, std::string("Stat ") + std::to_string(i)), {0, 1},
                             {151.5f, -22.0f - 44.0f * static_cast<float>(i)}, {303, 40});
        At(Label(row, "Name", names[i], Theme::UiTextVariant::Caption, TextAlignment::Left).GetGameObject(), {0, 0.5f},
           {61, 0}, {122, 36});
        // Within a row the name takes 0 to 122, the track 125 to 203 and the value 207 to 303, so
        // widening one means shrinking another.
        auto& track = At(Child(row, "Track"), {0, 0.5f}, {164, 0}, {78, 12}).AddComponent<Engine::UI::Image>();
        track.SetColor(Theme::FlatNavyUiTheme::Surface());
        track.SetRaycastTarget(false);
        auto& fill = Stretch(Child(track.GetGameObject(), "Fill")).AddComponent<Engine::UI::Image>();
        // A filled image draws its share only with a sprite to cut.
        static const std::shared_ptr<const Engine::UI::Sprite> fillSprite =
            Engine::UI::Sprite::Create("InventoryStatFill", Engine::UI::Texture::White());
        // The sprite is a function-local static: it is made on the first pass and shared by the
        // bars of every window built later.
        fill.SetSprite(fillSprite);
        fill.SetType(Engine::UI::Image::Type::Filled);
        fill.SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
        fill.SetFillOrigin(Engine::UI::Image::FillOrigin::Start);
        // Starts empty; the fill covers the whole track and only its drawn share changes, from the
        // left.
        fill.SetFillAmount(0);
        fill.SetColor(fills[i]);
        fill.SetRaycastTarget(false);
        details.StatFills[index] = &fill;
        auto& value = Label(row, "Value", "", Theme::UiTextVariant::Number, TextAlignment::Right);
        At(value.GetGameObject(), {1, 0.5f}, {-48, 0}, {96, 36});
        details.StatValues[index] = &value;
    }

    // The caption spans -150 to 30 around the panel's centre and the amount 30 to 150, so they
    // meet without overlapping.
    At(Label(root, "Balance Caption", "Монеты", Theme::UiTextVariant::Caption, TextAlignment::Left).GetGameObject(),
       {0.5f, 0}, {-60, 36}, {180, 36});
    details.Balance = &Label(root, "Balance", "0", Theme::UiTextVariant::Number, TextAlignment::Right);
    At(details.Balance->GetGameObject(), {0.5f, 0}, {90, 36}, {120, 36});
    return details;
}

} // namespace

// The returned reference belongs to a component on an object under the canvas, so it is valid only
// as long as that object lives. A null sprites pointer is allowed and selects the plain backdrop.
Runtime::UI::Windows::PlayerInventoryWindow& BuildPlayerInventoryWindow(Engine::Scene& scene,
                                                                        const Engine::TemplateLibrary& templates,
                                                                        const Engine::UI::SpriteRegistry* sprites,
                                                                        GameObject& canvas) {
    using Engine::UI::TextAlignment;
    GameObject& root = Stretch(Child(canvas, "Player Inventory Window"));
    // The garden shows dimmed behind; a press there is outside all UI, so the backdrop
    // must never be a ray-cast target.
    const auto* gradient = sprites ? sprites->Find("UiArt/BackdropGradient").get() : nullptr;
    // Without a registry or without this sprite, a flat dark colour dims the garden instead. Both
    // branches turn off ray casts.
    if (gradient) {
        auto& backdrop = Stretch(Child(root, "Backdrop")).AddComponent<Engine::UI::RawImage>();
        backdrop.SetTexture(gradient->GetTexture());
        backdrop.SetColor({1, 1, 1, 0.72f});
        backdrop.SetRaycastTarget(false);
    } else {
        auto& backdrop = Stretch(Child(root, "Backdrop")).AddComponent<Engine::UI::Image>();
        backdrop.SetColor({0.02f, 0.05f, 0.09f, 0.6f});
        backdrop.SetRaycastTarget(false);
    }
    auto& window = root.AddComponent<Runtime::UI::Windows::PlayerInventoryWindow>();

    GameObject& panel = Panel(scene, templates, PrimaryPanelTemplateName, root, "Panel");
    At(panel, {0.5f, 0.5f}, {0, 0}, {1260, 770});
    At(Label(panel, "Title", "ИНВЕНТАРЬ", Theme::UiTextVariant::Title, TextAlignment::Center).GetGameObject(),
       {0.5f, 1}, {0, -50}, {700, 64});
    // Captions are centred at 240 and 400 wide, so their left edge is at 40, in line with the
    // first grid column.
    At(Label(panel, "Backpack Caption", "РЮКЗАК", Theme::UiTextVariant::Heading, TextAlignment::Left).GetGameObject(),
       {0, 1}, {240, -112}, {400, 40});
    At(Label(panel, "Hotbar Caption", "БЫСТРЫЙ ДОСТУП", Theme::UiTextVariant::Heading, TextAlignment::Left)
           .GetGameObject(),
       {0, 1}, {240, -452}, {400, 40});

    window.backpackGrid = &Grid(scene, templates, panel, "Backpack Grid", BackpackCells, BackpackColumns, {40, -136});
    // Passing the cell count as the column count too gives a single row. The backpack's three rows
    // end at 136 + 3 * 92 - 8 = 404, which leaves room for the caption above this grid.
    window.hotbarGrid = &Grid(scene, templates, panel, "Hotbar Grid", HotbarCells, HotbarCells, {40, -476});
    window.itemDetails = &Details(scene, templates, panel);

    GameObject& close = FromTemplate(scene, templates, CloseButtonTemplateName, panel);
    close.SetName("Close");
    // Placed by its centre: half of 64 is 32, so the button keeps 14 units to the panel's top and
    // right edges.
    At(close, {1, 1}, {-46, -46}, {64, 64});
    if (auto* label = close.GetComponentInChildren<Engine::UI::TextLabel>(true)) label->SetText("×");
    window.closeButton = close.GetComponent<Engine::UI::Button>();
    return window;
}

// Replaces the product list with the catalog's products in rule order, keeping duplicates and
// skipping null rules and rules without a product. A catalog with null Rules leaves the earlier
// list in place, while one with empty Rules clears it.
void SetInventoryProducts(Runtime::UI::Windows::PlayerInventoryWindow& window,
                          const Config::Shop::MerchantCatalogConfig& catalog) {
    if (!window.itemDetails || !catalog.Rules) return;
    window.itemDetails->Products.clear();
    for (const auto& rule : *catalog.Rules) {
        if (rule && rule->Product) window.itemDetails->Products.push_back(rule->Product);
    }
}

// The details share ownership of the catalog, so the caller may drop its own pointer. Passing null
// removes the earlier catalog.
void SetInventorySeedCatalog(Runtime::UI::Windows::PlayerInventoryWindow& window,
                             std::shared_ptr<const Config::SeedBreeding::SeedBreedingCatalogConfig> catalog) {
    if (window.itemDetails) window.itemDetails->Catalog = std::move(catalog);
}

} // namespace Content
