/*
 * Builds the shop window and the delivery chest window under the canvas and wires up the controls
 * their window components work with. BuildGameplayMerchantWindows makes one Builder, whose Shop
 * and Chest each create a stretched root, add the window component and fill a centred panel,
 * storing pointers to buttons, labels and grids in the window's fields. Buttons, panels and cards
 * start from registered templates, while icons are created in place. Two coordinate styles meet
 * here: Centre measures from the parent's middle, Grid and Caption from its top-left corner, with
 * y growing upwards in both.
 */
#include "Content/Scenes/GameplayMerchantWindows.h"
#include "Content/Scenes/UiLayout.h"

#include <array>
#include <stdexcept>
#include <string>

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
#include "Engine/UI/UiFactory.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantProductView.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextLabel;
using Engine::UI::UiFactory;
namespace Theme = Runtime::UI::Theme;
namespace Windows = Runtime::UI::Windows;

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;
using UiLayout::Label;

// The offset runs from the parent's centre to the child's centre. In the shop's 820 high panel the
// top edge is at y 410, so a title 64 high at y 360 ends at 392, 18 below that edge.
GameObject& Centre(GameObject& go, glm::vec2 offset, glm::vec2 size) { return At(go, {0.5f, 0.5f}, offset, size); }

// Holds references to the scene and the templates and a plain pointer to the sprites, so it must
// not outlive them; it is meant to live for one build call. The sprite registry may be null, the
// other two may not.
class Builder {
public:
    Builder(Engine::Scene& scene, const Engine::TemplateLibrary& templates, const Engine::UI::SpriteRegistry* sprites)
        : scene_(scene), templates_(templates), sprites_(sprites) {}

    // A missing template throws instead of returning null, so callers use the result unchecked.
    // The exception leaves the whole build, and objects created up to then are not removed here.
    GameObject& FromTemplate(const char* name, GameObject& parent) {
        const Engine::Template* found = templates_.Find(name);
        if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
        return found->Instantiate(scene_, &parent.GetTransform());
    }

    // Without a registry the result is null, which Icon passes on to its image and Backdrop takes
    // as a reason to build nothing.
    std::shared_ptr<const Engine::UI::Sprite> Sprite(const std::string& name) const {
        return sprites_ ? sprites_->Find(name) : nullptr;
    }

    Engine::UI::Button& Button(GameObject& parent, const char* templateName, const std::string& name,
                               const std::string& text, glm::vec2 offset, glm::vec2 size) {
        GameObject& go = FromTemplate(templateName, parent);
        go.SetName(name);
        Centre(go, offset, size);
        // The caption is optional: a template without a label still gives a working button. The
        // text is set before LocalizedText is added, so the component finds the caption in place
        // when it arrives.
        if (auto* label = go.GetComponentInChildren<TextLabel>(true)) {
            label->SetText(text);
            label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        // Dereferenced without a check, so a template used here must have its Button on the root
        // object, not on a child.
        return *go.GetComponent<Engine::UI::Button>();
    }

    Engine::UI::Image& Icon(GameObject& parent, const std::string& name, const std::string& sprite, glm::vec2 offset,
                            glm::vec2 size) {
        auto& image = Centre(Child(parent, name), offset, size).AddComponent<Engine::UI::Image>();
        image.SetSprite(Sprite(sprite));
        image.SetPreserveAspect(true);
        // Icons lie over cards and panels; as raycast targets they would take presses meant for
        // the control beneath them.
        image.SetRaycastTarget(false);
        return image;
    }

    GameObject& Panel(const char* templateName, GameObject& parent, const std::string& name, glm::vec2 offset,
                      glm::vec2 size) {
        GameObject& panel = FromTemplate(templateName, parent);
        panel.SetName(name);
        Centre(panel, offset, size);
        // Children are placed by hand.
        if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        return panel;
    }

    // The generated backdrop that dims the garden behind a window and takes its clicks.
    void Backdrop(GameObject& window, Runtime::UI::Common::GardenWindowFit& fit, float alpha) {
        const auto gradient = Sprite("UiArt/BackdropGradient");
        // Without the gradient there is no backdrop object at all and the fit's
        // FullscreenBackground is left untouched, so nothing dims the garden or takes the clicks
        // beside the panel.
        if (!gradient) return;
        auto& backdrop = Child(window, "Backdrop").AddComponent<Engine::UI::RawImage>();
        backdrop.SetTexture(gradient->GetTexture());
        backdrop.SetRaycastTarget(true);
        // White leaves the gradient's own colours as they are; alpha alone sets how strongly the
        // garden is covered.
        backdrop.SetColor({1, 1, 1, alpha});
        // No size is set here; the backdrop is handed to the window fit as its full-screen
        // graphic.
        fit.FullscreenBackground = &backdrop;
    }

    // A card from the inventory slot control: its background and icon, with the card's own
    // texts, coin mark and click target. The card draws its own states, so the slot's
    // theme look and frame stay off.
    Windows::MerchantProductView& Card(GameObject& parent, int index, glm::vec2 offset, glm::vec2 size) {
        GameObject& card = FromTemplate(InventorySlotTemplateName, parent);
        card.SetName("Product Card " + std::to_string(index + 1));
        Centre(card, offset, size);
        if (auto* slotTheme = card.GetComponent<Theme::UiSlotThemeComponent>()) slotTheme->SetEnabled(false);
        auto* background = card.GetComponent<Engine::UI::Image>();
        auto& button = card.AddComponent<Engine::UI::Button>();
        button.SetTargetGraphic(background);
        auto& view = card.AddComponent<Windows::MerchantProductView>();
        view.Button = &button;
        // Finds the template's parts by name, so renaming Icon, Count or Border in the slot
        // template silently leaves that part unwired. The loop runs before the card's own Name,
        // Price and Coin are added, so it meets just the template's children.
        for (Engine::Transform* child : card.GetTransform().Children()) {
            GameObject& go = child->GetGameObject();
            if (go.Name() == "Icon") {
                // Switched on explicitly, so the card does not depend on the active state the
                // template gives its icon.
                go.SetActive(true);
                view.Icon = go.GetComponent<Engine::UI::Image>();
            } else if (go.Name() == "Count") {
                view.StockText = go.GetComponent<TextLabel>();
                go.AddComponent<Runtime::Localization::LocalizedText>();
            } else if (go.Name() == "Border") {
                go.SetActive(false);
            }
        }
        view.NameText = &Label(card, "Name", "", Theme::UiTextVariant::Label);
        view.FooterText = &Label(card, "Price", "", Theme::UiTextVariant::Number, Engine::UI::TextAlignment::Left);
        view.CoinIcon = &Icon(card, "Coin", "Icons/Coin", {0, 0}, {20, 20});
        return view;
    }

    Windows::MerchantShopWindow& Shop(GameObject& canvas) {
        GameObject& root = Stretch(Child(canvas, "Merchant Window"));
        auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        // Comes before the panel, so that the backdrop is the earlier child of the root and the
        // panel is drawn over it.
        Backdrop(root, fit, 0.78f);
        auto& window = root.AddComponent<Windows::MerchantShopWindow>();
        // Offsets in this panel run from -720 to 720 across and from -410 to 410 up. The close
        // button at {676, 364}, 56 wide, thus ends 16 short of the right edge.
        GameObject& panel = Panel(PrimaryPanelTemplateName, root, "Panel", {0, 0}, {1440, 820});

        Centre(Label(panel, "GardenTitle", "МАГАЗИН", Theme::UiTextVariant::Title, Engine::UI::TextAlignment::Left)
                   .GetGameObject(),
               {-480, 360}, {440, 64});
        Icon(panel, "Balance Coin", "Icons/Coin", {420, 360}, {40, 40});
        window.BalanceText = &Label(panel, "Balance", "0", Theme::UiTextVariant::Number, Engine::UI::TextAlignment::Left);
        Centre(window.BalanceText->GetGameObject(), {530, 360}, {160, 52});
        window.CloseButton = &Button(panel, CloseButtonTemplateName, "Close", "×", {676, 364}, {56, 56});

        // The tabs are 200 wide and 210 apart, which leaves gaps of 10. The first begins at -596 -
        // 100 = -696, close to the left edge of the category row below.
        window.BuyTab = &Button(panel, SecondaryButtonTemplateName, "Buy Tab", "ПОКУПКА", {-596, 286}, {200, 54});
        window.SellTab = &Button(panel, SecondaryButtonTemplateName, "Sell Tab", "ПРОДАЖА", {-386, 286}, {200, 54});
        window.OrdersTab = &Button(panel, SecondaryButtonTemplateName, "Orders Tab", "ЗАКАЗЫ", {-176, 286}, {200, 54});

        // Needs exactly one caption per category button. More captions than CategoryButtonCount do
        // not compile, but fewer do: the rest become null pointers, which cannot be turned into
        // the string that Button takes.
        static constexpr std::array<const char*, Windows::MerchantShopWindow::CategoryButtonCount> Captions{
            "ВСЕ", "РАСТЕНИЯ", "СЕМЕНА", "ПОЧВА", "ГОРШКИ", "ИНСТРУМЕНТЫ"};
        for (std::size_t i = 0; i < Captions.size(); ++i) {
            // Buttons 138 wide at a pitch of 145 leave gaps of 7. The first is centred at -628 and
            // the sixth at -628 + 145 * 5 = 97.
            const float x = -628.0f + 145.0f * static_cast<float>(i);
            window.CategoryButtons.push_back(&Button(panel, SecondaryButtonTemplateName,
                                                     "Category " + std::to_string(i), Captions[i], {x, 218},
                                                     {138, 46}));
        }

        GameObject& cards = Centre(Child(panel, "Cards"), {-250, -100}, {900, 560});
        const glm::vec2 cardSize{212, 172};
        for (int i = 0; i < MerchantProductCardCount; ++i) {
            const int column = i % 4, row = i / 4;
            // Fills four columns row by row, measured from the centre of the 900 by 560 area. Card
            // 6 has column 2 and row 1 and lands at {112.5, 2}. Twelve cards make three rows, the
            // last reaching down to -182 - 86 = -268 of the available -280, so a fourth row would
            // fall outside the area.
            const glm::vec2 at{-337.5f + 225.0f * static_cast<float>(column), 186.0f - 184.0f * static_cast<float>(row)};
            // Added in index order, so a view's place in the list matches its place on the screen,
            // left to right and then down.
            window.ProductViews.push_back(&Card(cards, i, at, cardSize));
        }

        // From here on offsets are measured from the middle of this 440 by 640 pane, not of the
        // outer panel. The feedback line at y -296, 48 high, ends exactly at the lower edge, -320,
        // so nothing more fits below it.
        GameObject& detail = Panel(SecondaryPanelTemplateName, panel, "Details", {466, -60}, {440, 640});
        window.DetailIcon = &Icon(detail, "Icon", "", {0, 220}, {150, 150});
        window.DetailName = &Label(detail, "Name", "", Theme::UiTextVariant::Heading);
        Centre(window.DetailName->GetGameObject(), {0, 116}, {400, 52});
        window.DetailDescription = &Label(detail, "Description", "", Theme::UiTextVariant::Body);
        Centre(window.DetailDescription->GetGameObject(), {0, 30}, {400, 116});
        window.DetailStock = &Label(detail, "Stock", "", Theme::UiTextVariant::Caption);
        Centre(window.DetailStock->GetGameObject(), {0, -50}, {400, 36});
        window.MinusButton = &Button(detail, NavigationButtonTemplateName, "Minus", "−", {-110, -110}, {56, 56});
        window.QuantityText = &Label(detail, "Quantity", "1", Theme::UiTextVariant::Number);
        Centre(window.QuantityText->GetGameObject(), {0, -110}, {120, 52});
        window.PlusButton = &Button(detail, NavigationButtonTemplateName, "Plus", "+", {110, -110}, {56, 56});
        Icon(detail, "Total Coin", "Icons/Coin", {-50, -170}, {34, 34});
        window.TotalText = &Label(detail, "Total", "0", Theme::UiTextVariant::Number, Engine::UI::TextAlignment::Left);
        Centre(window.TotalText->GetGameObject(), {50, -170}, {150, 44});
        window.ActionButton = &Button(detail, PurchaseButtonTemplateName, "Action", "КУПИТЬ", {0, -236}, {360, 64});
        // The same label that Button has just captioned, kept so that the window can reach the
        // caption directly. It is null if the template has no label.
        window.ActionText = window.ActionButton->GetComponentInChildren<TextLabel>(true);
        window.FeedbackText = &Label(detail, "Feedback", "", Theme::UiTextVariant::Body);
        Centre(window.FeedbackText->GetGameObject(), {0, -296}, {420, 48});
        return window;
    }

    // Cells of the inventory slot control in rows from a top-left corner of the parent.
    Runtime::UI::Inventory::InventoryGridPanel& Grid(GameObject& parent, const std::string& name, int cells, int columns,
                                                     glm::vec2 topLeft) {
        // Pitch minus size is the gap between cells, 8. A row of n cells is therefore (n - 1) * 92
        // + 84 wide: 544 for six cells, 820 for nine.
        constexpr float CellSize = 84.0f, CellPitch = 92.0f;
        // Stretched over the parent, so the grid's top-left corner is the parent's and topLeft can
        // be given in the parent's coordinates.
        GameObject& root = Stretch(Child(parent, name));
        auto& grid = root.AddComponent<Runtime::UI::Inventory::InventoryGridPanel>();
        grid.ownerName = "DeliveryChestWindow." + name;
        for (int i = 0; i < cells; ++i) {
            auto& cell = CreateInventoryCell(scene_, templates_, root, name + " Cell " + std::to_string(i));
            // Both results are whole numbers before the cast; dividing as floats would make the
            // cells of a row drift downwards step by step.
            const float column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
            // Half a cell is added because the position is that of the cell's centre. With six
            // columns and topLeft {40, -140}, cell 7 has column 1 and row 1, so it goes to {40 +
            // 42 + 92, -140 - 42 - 92} = {174, -274}.
            At(cell.GetGameObject(), {0, 1},
               {topLeft.x + CellSize / 2 + column * CellPitch, topLeft.y - CellSize / 2 - row * CellPitch},
               {CellSize, CellSize});
            // The order in the list is the row-by-row order of the cells, so a view's index is
            // also its cell number on the grid.
            grid.slotViews.push_back(&cell);
        }
        return grid;
    }

    TextLabel& Caption(GameObject& panel, const std::string& name, const std::string& text, glm::vec2 topLeft) {
        TextLabel& label = Label(panel, name, text, Theme::UiTextVariant::Heading, Engine::UI::TextAlignment::Left);
        RectTransform& rect = Rect(label.GetGameObject());
        rect.SetAnchors({0, 1}, {0, 1});
        // With the pivot in the label's own top-left corner, topLeft is where the text box begins,
        // and a caption shares its x with the grid below it. At y -96 and 40 high it ends at -136,
        // 4 above a grid at -140.
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({460, 40});
        rect.SetAnchoredPosition(topLeft);
        return label;
    }

    // A page of the chest on the left, the backpack and the hotbar on the right. No backdrop
    // takes presses: a click beside the window is a click in the world and closes it.
    Windows::DeliveryChestWindow& Chest(GameObject& canvas) {
        GameObject& root = Stretch(Child(canvas, "Delivery Chest Window"));
        root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        auto& window = root.AddComponent<Windows::DeliveryChestWindow>();
        // The panel is 1520 wide, and top-left offsets turn into centred ones by adding {-760,
        // 360}: the chest grid's corner {40, -140} is {-720, 220} in the terms of the buttons
        // below.
        GameObject& panel = Panel(PrimaryPanelTemplateName, root, "Panel", {0, 0}, {1520, 720});
        Centre(Label(panel, "Title", "СУНДУК С ЗАКАЗАМИ", Theme::UiTextVariant::Title).GetGameObject(), {0, 314},
               {800, 64});
        window.CloseButton = &Button(panel, CloseButtonTemplateName, "Close", "×", {716, 316}, {56, 56});

        const int chestColumns = 6;
        Caption(panel, "Chest Caption", "ЗАКАЗЫ", {40, -96});
        window.ChestGrid = &Grid(panel, "Chest Grid", Windows::DeliveryChestWindow::DefaultSlotsPerPage, chestColumns,
                                 {40, -140});
        // The two page buttons lie 116 to either side of x -484, the centre that the page number,
        // the take-all button and its feedback share. Move them together.
        window.PreviousPageButton = &Button(panel, NavigationButtonTemplateName, "Previous Page", "‹", {-600, -156}, {56, 56});
        window.PageText = &Label(panel, "Page", "1 / 1", Theme::UiTextVariant::Number);
        Centre(window.PageText->GetGameObject(), {-484, -156}, {140, 48});
        window.NextPageButton = &Button(panel, NavigationButtonTemplateName, "Next Page", "›", {-368, -156}, {56, 56});
        window.TakeAllButton = &Button(panel, PrimaryButtonTemplateName, "Take All", "ЗАБРАТЬ ВСЁ", {-484, -236}, {360, 64});
        window.TakeAllFeedbackText = &Label(panel, "Take All Feedback", "", Theme::UiTextVariant::Body);
        Centre(window.TakeAllFeedbackText->GetGameObject(), {-484, -300}, {480, 44});

        Caption(panel, "Backpack Caption", "РЮКЗАК", {640, -96});
        // Three rows of nine: from x 640 the cells reach 1460 of the panel's 1520, and from y -140
        // they go down to -408, which leaves 28 before the hotbar's caption.
        window.PlayerBackpackGrid = &Grid(panel, "Backpack Grid", 27, 9, {640, -140});
        Caption(panel, "Hotbar Caption", "БЫСТРЫЙ ДОСТУП", {640, -436});
        window.PlayerHotbarGrid = &Grid(panel, "Hotbar Grid", 8, 8, {640, -480});
        return window;
    }

private:
    Engine::Scene& scene_;
    const Engine::TemplateLibrary& templates_;
    const Engine::UI::SpriteRegistry* sprites_;
};

} // namespace

GameplayMerchantWindows BuildGameplayMerchantWindows(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                                     const Engine::UI::SpriteRegistry* sprites, GameObject& canvas) {
    // The builder is gone when the call returns; the pointers handed back refer to components on
    // objects in the scene, so they last as long as those objects do.
    Builder builder(scene, templates, sprites);
    GameplayMerchantWindows built;
    built.Shop = &builder.Shop(canvas);
    built.Chest = &builder.Chest(canvas);
    return built;
}

} // namespace Content
