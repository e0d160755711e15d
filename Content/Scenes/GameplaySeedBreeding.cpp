/*
 * Builds the seed breeding bench in the greenhouse, the breeding window on the canvas and the
 * plant inspection card, all in code. The bench function loads the catalogue and hands it to the
 * installer together with the workbench component. The two UI functions share a Builder, which
 * instantiates control templates, lays children out at fixed offsets and stores pointers to them
 * in the view components. Those components are added before their fields are filled, so each UI
 * root is switched off first and switched on only when its wiring is complete. The catalogue grid
 * can be trimmed to the loaded catalogue once the window exists.
 */
#include "Content/Scenes/GameplaySeedBreeding.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"
#include "Content/Scenes/UiLayout.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSlotView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogQualityTabView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"

namespace Content {

namespace {

using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::UI::RectTransform;
using Engine::UI::TextAlignment;
using Engine::UI::UiFactory;
namespace Theme = Runtime::UI::Theme;
namespace Breeding = Runtime::UI::SeedBreeding;
using Breeding::SeedBreedingWindow;

// Each grid is two rows deep: 12 inventory cells in 6 columns and 8 catalogue cells in 4. The cell
// offsets in the window are tuned to these counts, so a third row would run out of the space its
// list has.
constexpr int InventoryCells = 12;
constexpr int InventoryColumns = 6;
constexpr int CatalogCells = 8;
constexpr int CatalogColumns = 4;

// ---- The bench in the greenhouse ----

using Looks::Lit;
using Scenery::Shape;

// ---- UI helpers ----

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;
using UiLayout::Label;

// Makes an icon that starts disabled, because an image without a sprite would draw as a plain
// coloured box. Whoever assigns the sprite must also enable the image. It takes no raycasts, so a
// click on an icon reaches the button behind it.
Engine::UI::Image& Picture(GameObject& parent, const std::string& name) {
    auto& image = Child(parent, name).AddComponent<Engine::UI::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    image.SetEnabled(false);
    return image;
}

// Holds references to the scene and the templates, so it must not outlive them; here it is a local
// of each build function. The sprite registry may be null. What its methods return points at
// objects that belong to the scene, not to the builder.
class Builder {
public:
    Builder(Engine::Scene& scene, const Engine::TemplateLibrary& templates, const Engine::UI::SpriteRegistry* sprites)
        : scene_(scene),
          templates_(templates),
          sprites_(sprites) {}

    // An unregistered name throws rather than returning null, so callers can use the result at
    // once. Neither window function catches it: a missing template ends the build and leaves the
    // half-built root inactive if it was already switched off.
    GameObject& FromTemplate(const char* name, GameObject& parent) {
        const Engine::Template* found = templates_.Find(name);
        if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
        return found->Instantiate(scene_, &parent.GetTransform());
    }

    // The template's vertical layout group is switched off because the children are placed by
    // explicit offsets, which an active group would overwrite.
    GameObject& Panel(const char* templateName, GameObject& parent, const std::string& name) {
        GameObject& panel = FromTemplate(templateName, parent);
        panel.SetName(name);
        if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        return panel;
    }

    // The template must carry a Button on its root object, as the result is dereferenced
    // unchecked. A label is optional: without one the text is dropped silently. The localizing
    // component is added after the text is set, so the label already holds its source text by
    // then.
    Engine::UI::Button& Button(GameObject& parent, const char* templateName, const std::string& name,
                               const std::string& text) {
        GameObject& go = FromTemplate(templateName, parent);
        go.SetName(name);
        if (auto* label = go.GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText(text);
            label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        return *go.GetComponent<Engine::UI::Button>();
    }

    // Gives null when there is no registry. Callers therefore compare the image's sprite with null
    // before they enable it.
    std::shared_ptr<const Engine::UI::Sprite> Sprite(const char* name) const {
        return sprites_ != nullptr ? sprites_->Find(name) : nullptr;
    }

    // A stat bar from the progress bar template: its label shows the value.
    Breeding::SeedCatalogStatView& StatBar(GameObject& parent, const std::string& name, const std::string& caption,
                                           glm::vec2 anchor, glm::vec2 offset, float width) {
        // The row splits its width into 130 units for the caption and the rest for the bar. With
        // width 460 the bar is 330 wide and its offset is -165 from the right edge; with width 340
        // these are 210 and -105. Half the bar's own width as the offset keeps its right end flush
        // with the row. A width of 130 or less would leave no bar.
        GameObject& row = At(Child(parent, name), anchor, offset, {width, 30});
        At(Label(row, "Caption", caption, Theme::UiTextVariant::Caption, TextAlignment::Left).GetGameObject(),
           {0, 0.5f}, {60, 0}, {120, 28});
        GameObject& bar = FromTemplate(ProgressBarTemplateName, row);
        bar.SetName("Bar");
        At(bar, {1, 0.5f}, {-(width - 130) / 2, 0}, {width - 130, 22});
        // The template has to supply the theme component, a child named "Fill" and a text label,
        // since each is dereferenced here without a test. Renaming that child in the template
        // breaks every stat bar.
        auto& themed = *bar.GetComponent<Theme::UiProgressBarThemeComponent>();
        themed.SetShowPercentage(false);
        themed.SetNormalizedValue(1.0f);
        auto& view = row.AddComponent<Breeding::SeedCatalogStatView>();
        view.Track = bar.GetComponent<Engine::UI::Image>();
        view.Fill = bar.GetTransform().Find("Fill")->GetGameObject().GetComponent<Engine::UI::Image>();
        view.ValueText = bar.GetComponentInChildren<Engine::UI::TextLabel>(true);
        // The bar takes back these colours at each value (the theme comes later and would
        // otherwise leave the artwork untinted): the value is written across the fill and
        // the track, so both stay dark under the light text.
        view.Track->SetColor(Theme::FlatNavyUiTheme::Backdrop());
        view.Fill->SetColor(Theme::FlatNavyUiTheme::AccentSelected());
        view.ValueText->SetColor(Theme::FlatNavyUiTheme::Text());
        view.ValueText->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        return view;
    }

    // Returns a plain struct of pointers into the scene, so copying it into the window's list is
    // cheap and does not copy the objects. The index only names the card, counting from 1; the
    // caller's y sets its place.
    SeedBreedingWindow::ProcessCard Card(GameObject& parent, int index, float y) {
        SeedBreedingWindow::ProcessCard card;
        GameObject& root = At(Child(parent, "Process Card " + std::to_string(index + 1)), {0, 1}, {150, y}, {280, 124});
        auto& background = root.AddComponent<Engine::UI::Image>();
        background.SetColor(Theme::FlatNavyUiTheme::Surface());
        card.Background = &background;
        // The whole card is a button that selects it, with the background as the graphic that
        // shows its state. The action below is a second button nested inside, with its own target.
        card.Select = &root.AddComponent<Engine::UI::Button>();
        card.Select->SetTargetGraphic(&background);
        auto& icon = Picture(root, "Icon");
        At(icon.GetGameObject(), {0, 1}, {40, -38}, {56, 56});
        card.Icon = &icon;
        card.Title = &Label(root, "Title", "", Theme::UiTextVariant::Label, TextAlignment::Left);
        At(card.Title->GetGameObject(), {0, 1}, {170, -22}, {196, 30});
        card.Status = &Label(root, "Status", "", Theme::UiTextVariant::Caption, TextAlignment::Left);
        At(card.Status->GetGameObject(), {0, 1}, {170, -50}, {196, 26});
        // The bar runs the card's width between the texts and the action.
        auto& track = At(Child(root, "Bar"), {0, 0}, {140, 54}, {256, 8}).AddComponent<Engine::UI::Image>();
        track.SetColor(Theme::FlatNavyUiTheme::Backdrop());
        // Track and fill both ignore raycasts; otherwise the bar would swallow clicks meant for
        // selecting the card.
        track.SetRaycastTarget(false);
        auto& fill = Stretch(Child(track.GetGameObject(), "Fill")).AddComponent<Engine::UI::Image>();
        // A horizontally filled image shows progress through its fill amount, so the rect can stay
        // stretched over the track at any value.
        fill.SetType(Engine::UI::Image::Type::Filled);
        fill.SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
        fill.SetColor(Theme::FlatNavyUiTheme::Success());
        fill.SetRaycastTarget(false);
        card.Fill = &fill;
        // Wide enough for "Открыть  3500" beside its coin; the label leaves the coin's room on
        // both sides, so the shorter actions stay centred.
        card.Action = &Button(root, PrimaryButtonTemplateName, "Action", "");
        At(card.Action->GetGameObject(), {1, 0}, {-117, 26}, {210, 40});
        card.ActionText = card.Action->GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true);
        RectTransform& label = Rect(card.ActionText->GetGameObject());
        label.SetOffsetMin({30, 0});
        label.SetOffsetMax({-30, 0});
        auto& coin = Picture(card.Action->GetGameObject(), "Coin");
        At(coin.GetGameObject(), {0, 0.5f}, {20, 0}, {22, 22});
        coin.SetSprite(Sprite("Icons/Coin"));
        // Two switches govern the coin. The image is enabled only when the sprite was found, while
        // the card gets the whole object to show or hide. Activating that object without a sprite
        // thus draws nothing instead of a blank square.
        coin.SetEnabled(coin.GetSprite() != nullptr);
        card.Coin = &coin.GetGameObject();
        return card;
    }

    // The three slots differ only in type, caption and x. At 190 wide and centred on 110, 330 and
    // 550, they stand 30 apart and fill the 660 wide phase panel symmetrically.
    Breeding::SeedBreedingInputSlotView& Input(GameObject& parent, const std::string& name, const std::string& caption,
                                               Breeding::SeedBreedingInputType type, float x) {
        GameObject& root = At(Child(parent, name), {0, 1}, {x, -110}, {190, 170});
        auto& background = root.AddComponent<Engine::UI::Image>();
        background.SetColor(Theme::FlatNavyUiTheme::PanelSecondary());
        auto& view = root.AddComponent<Breeding::SeedBreedingInputSlotView>();
        view.InputType = type;
        // The slot itself is the clear button, so a click anywhere on its background counts as
        // clearing. The icon lets that click through.
        view.ClearButton = &root.AddComponent<Engine::UI::Button>();
        view.ClearButton->SetTargetGraphic(&background);
        At(Label(root, "Caption", caption, Theme::UiTextVariant::Label).GetGameObject(), {0.5f, 1}, {0, -18},
           {180, 28});
        view.Icon = &Picture(root, "Icon");
        At(view.Icon->GetGameObject(), {0.5f, 0.5f}, {0, 4}, {76, 76});
        view.ItemName = &Label(root, "Item Name", "", Theme::UiTextVariant::Caption);
        At(view.ItemName->GetGameObject(), {0.5f, 0}, {0, 22}, {180, 34});
        // Shares the middle of the slot with the icon, so the two are meant to be shown in turn.
        // The icon starts disabled, which leaves this text as the initial look.
        view.EmptyText = &Label(root, "Empty", "Пусто", Theme::UiTextVariant::Caption);
        At(view.EmptyText->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {170, 40});
        GameObject& frame = Stretch(Child(root, "Quality"));
        view.QualityIndicator = &frame.AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
        // Starts hidden, as an empty slot has no quality to frame. The view keeps a pointer to the
        // graphic, and its object must be activated before the frame can appear.
        frame.SetActive(false);
        return view;
    }

    // Reuses the common inventory slot template and adds what breeding needs: a button, a
    // reservation badge and a quality frame. The template must have children named "Icon" and
    // "Count", because both lookups are dereferenced directly.
    Breeding::SeedBreedingInventoryItemView& InventoryCell(GameObject& parent, int index, glm::vec2 position) {
        GameObject& cell = FromTemplate(InventorySlotTemplateName, parent);
        cell.SetName("Breeding Cell " + std::to_string(index + 1));
        At(cell, {0, 1}, position, {88, 88});
        auto& view = cell.AddComponent<Breeding::SeedBreedingInventoryItemView>();
        view.Button = &cell.AddComponent<Engine::UI::Button>();
        // The template's own root image serves as the button's graphic, so no second background is
        // laid over the slot.
        view.Button->SetTargetGraphic(cell.GetComponent<Engine::UI::Image>());
        GameObject& icon = cell.GetTransform().Find("Icon")->GetGameObject();
        // Activated explicitly, so the icon does not depend on the state the template leaves it
        // in. The view can then work on the image alone.
        icon.SetActive(true);
        view.Icon = icon.GetComponent<Engine::UI::Image>();
        view.AmountText = cell.GetTransform().Find("Count")->GetGameObject().GetComponent<Engine::UI::TextLabel>();
        GameObject& badge = At(Child(cell, "Reserved"), {0.5f, 1}, {0, -12}, {84, 22});
        auto& badgeBack = badge.AddComponent<Engine::UI::Image>();
        badgeBack.SetColor(Theme::FlatNavyUiTheme::Accent());
        // The badge lies over the top of the cell; without this its background would take clicks
        // meant for the cell's button.
        badgeBack.SetRaycastTarget(false);
        view.ReservedText = &Label(badge, "Text", "", Theme::UiTextVariant::Caption);
        Stretch(view.ReservedText->GetGameObject());
        // The badge is toggled as a whole through this root, so its background and text appear
        // together. It starts hidden because nothing is reserved in a new window.
        view.ReservedRoot = &badge;
        badge.SetActive(false);
        GameObject& frame = Stretch(Child(cell, "Quality"));
        view.QualityIndicator = &frame.AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
        frame.SetActive(false);
        return view;
    }

    // Built from bare objects rather than from the slot template, so the background, button and
    // caption strip are all made here. Unlike the quality frames, the selection border's object is
    // left active.
    Breeding::SeedCatalogItemView& CatalogCell(GameObject& parent, int index, glm::vec2 position) {
        GameObject& cell = At(Child(parent, "Catalog Cell " + std::to_string(index + 1)), {0, 1}, position, {104, 104});
        auto& view = cell.AddComponent<Breeding::SeedCatalogItemView>();
        view.Background = &cell.AddComponent<Engine::UI::Image>();
        view.Button = &cell.AddComponent<Engine::UI::Button>();
        view.Button->SetTargetGraphic(view.Background);
        view.Icon = &Picture(cell, "Icon");
        At(view.Icon->GetGameObject(), {0.5f, 0.5f}, {0, 10}, {70, 70});
        GameObject& strip = Child(cell, "Caption");
        strip.AddComponent<Engine::UI::Image>().SetRaycastTarget(false);
        view.NameText = &Label(strip, "Name", "", Theme::UiTextVariant::Caption);
        auto& lock = Picture(cell, "Locked");
        At(lock.GetGameObject(), {0.5f, 0.5f}, {0, 0}, {44, 44});
        lock.SetSprite(Sprite("Icons/Lock"));
        // As with the coin, a missing lock sprite leaves the image disabled, so the locked root
        // can be switched on without covering the icon with a blank box.
        lock.SetEnabled(lock.GetSprite() != nullptr);
        view.LockedRoot = &lock.GetGameObject();
        GameObject& frame = Stretch(Child(cell, "Selection"));
        view.SelectionBorder = &frame.AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
        return view;
    }

    // Shows one catalogue seed: a header, a feature text, quality tabs and four stat bars. It is
    // built while the window root is inactive, which matters because the view component is added
    // before its fields are set.
    Breeding::SeedCatalogDetailsView& Details(GameObject& parent) {
        GameObject& root = Panel(SecondaryPanelTemplateName, parent, "Catalog Details");
        At(root, {0, 1}, {1270, -620}, {500, 400});
        auto& details = root.AddComponent<Breeding::SeedCatalogDetailsView>();
        details.Icon = &Picture(root, "Icon");
        At(details.Icon->GetGameObject(), {0, 1}, {56, -52}, {72, 72});
        details.NameText = &Label(root, "Name", "", Theme::UiTextVariant::Heading, TextAlignment::Left);
        At(details.NameText->GetGameObject(), {0, 1}, {290, -36}, {380, 36});
        details.GrowthText = &Label(root, "Growth", "", Theme::UiTextVariant::Caption, TextAlignment::Left);
        At(details.GrowthText->GetGameObject(), {0, 1}, {290, -70}, {380, 26});
        details.FeatureText = &Label(root, "Feature", "", Theme::UiTextVariant::Body, TextAlignment::TopLeft);
        At(details.FeatureText->GetGameObject(), {0.5f, 1}, {0, -130}, {460, 56});
        GameObject& tabs = At(Child(root, "Quality Tabs"), {0.5f, 1}, {0, -186}, {460, 40});
        details.QualityTabsRoot = &tabs;
        const Config::Inventory::Item::ItemQuality qualities[] = {Config::Inventory::Item::ItemQuality::Common,
                                                                  Config::Inventory::Item::ItemQuality::Rare,
                                                                  Config::Inventory::Item::ItemQuality::Epic};
        // Tab i always stands for qualities[i], and the same index is used in the view's array, so
        // the two orders must stay in step. The centres fall at 77, 230 and 383; with tabs 146
        // wide and a step of 153 that leaves gaps of 7 inside the 460 wide strip.
        for (int i = 0; i < 3; ++i) {
            GameObject& tab = At(Child(tabs, "Tab " + std::to_string(i + 1)), {0, 0.5f},
                                 {77.0f + 153.0f * static_cast<float>(i), 0}, {146, 38});
            auto& view = tab.AddComponent<Breeding::SeedCatalogQualityTabView>();
            view.Quality = qualities[i];
            view.Background = &tab.AddComponent<Engine::UI::Image>();
            view.Button = &tab.AddComponent<Engine::UI::Button>();
            view.Button->SetTargetGraphic(view.Background);
            view.Label = &Label(tab, "Label", "", Theme::UiTextVariant::Label);
            Stretch(view.Label->GetGameObject());
            view.Border = &Stretch(Child(tab, "Border")).AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
            details.QualityTabs[static_cast<std::size_t>(i)] = &view;
        }
        GameObject& unlocked = Stretch(Child(root, "Unlocked"));
        details.UnlockedDetailsRoot = &unlocked;
        GameObject& locked = Stretch(Child(root, "Locked"));
        At(Label(locked, "Text", "Это качество ещё не получено.", Theme::UiTextVariant::Body).GetGameObject(),
           {0.5f, 0.5f}, {0, -70}, {440, 60});
        details.LockedDetailsRoot = &locked;
        // The bars are children of the details root, not of the unlocked or locked roots, so
        // toggling those two does not by itself hide a bar. The rows are 30 high with a step of
        // 38, which leaves 8 between them.
        details.DamageStat = &StatBar(root, "Damage", "Урон", {0.5f, 1}, {0, -236}, 460);
        details.AttackSpeedStat = &StatBar(root, "Attack Speed", "Скорость", {0.5f, 1}, {0, -274}, 460);
        details.RangeStat = &StatBar(root, "Range", "Дальность", {0.5f, 1}, {0, -312}, 460);
        details.HealthStat = &StatBar(root, "Health", "Здоровье", {0.5f, 1}, {0, -350}, 460);
        return details;
    }

private:
    Engine::Scene& scene_;
    const Engine::TemplateLibrary& templates_;
    const Engine::UI::SpriteRegistry* sprites_;
};

} // namespace

// The catalogue is loaded before any object is created, so a failure leaves no bench that cannot
// be used. In that case both installer fields keep the values they had on entry.
void BuildSeedBreedingWorkbench(GameObject& greenhouse, Engine::IResources& resources,
                                Runtime::Installers::GameplayInstaller& installer) {
    try {
        installer.SeedBreedingCatalog =
            resources.Load<Config::SeedBreeding::SeedBreedingCatalogConfig>(SeedBreedingCatalogName);
    } catch (const std::exception& error) {
        // The rest of the garden still loads; a broken catalogue is named in the log.
        Engine::Log::Exception(error, "Loading the seed breeding catalogue");
        return;
    }
    const auto wood = Lit("Lab Bench Wood", {0.86f, 0.88f, 0.9f, 1.0f});
    const auto steel = Lit("Lab Bench Steel", {0.42f, 0.46f, 0.5f, 1.0f});
    // Glass reads by its pale, faintly glowing tint; the liquid fills each bulb's lower half,
    // standing just proud of the glass so its colour shows.
    const auto glass = Lit("Lab Flask Glass", {0.78f, 0.95f, 1.0f, 1.0f});
    glass->SetColor("_EmissionColor", {0.22f, 0.3f, 0.32f, 1.0f});
    const auto green = Lit("Lab Flask Green", {0.45f, 0.9f, 0.35f, 1.0f});
    const auto blue = Lit("Lab Flask Blue", {0.4f, 0.75f, 1.0f, 1.0f});
    const auto violet = Lit("Lab Flask Violet", {0.75f, 0.5f, 1.0f, 1.0f});

    // Against the front wall, right of the door, facing into the greenhouse.
    GameObject& bench = greenhouse.CreateChild("Breeding Workbench");
    bench.GetTransform().SetLocalPosition({1.15f, 0.0f, 1.95f});
    // The bench's origin is at floor level, and each height below is measured from it. The legs
    // are centred at 0.4 with a height of 0.8, so they reach from the floor to the board. Raising
    // the board means changing both leg numbers and everything standing on it.
    Shape(bench, PrimitiveType::Cube, "Top", wood, {0, 0.8f, 0}, {1.2f, 0.06f, 0.55f});
    for (const float x : {-0.55f, 0.55f}) {
        for (const float z : {-0.22f, 0.22f}) {
            Shape(bench, PrimitiveType::Cube, "Leg", steel, {x, 0.4f, z}, {0.05f, 0.8f, 0.05f});
        }
    }
    Shape(bench, PrimitiveType::Cube, "Rack", steel, {0, 0.95f, 0.2f}, {1.0f, 0.03f, 0.1f});
    // Pairs a position with a liquid so that one loop can build the three flasks. The glass
    // material is shared by all of them; only the liquid differs.
    struct Flask {
        float x;
        std::shared_ptr<Engine::Material> liquid;
    };
    for (const Flask& flask : {Flask{-0.4f, green}, Flask{-0.15f, blue}, Flask{0.15f, violet}}) {
        Shape(bench, PrimitiveType::Sphere, "Flask", glass, {flask.x, 0.92f, -0.05f}, {0.16f, 0.16f, 0.16f});
        // The liquid is 0.172 wide against 0.16 for the glass and sits 0.02 lower. If it were no
        // wider than the bulb, the opaque glass would hide it completely.
        Shape(bench, PrimitiveType::Sphere, "Liquid", flask.liquid, {flask.x, 0.9f, -0.05f}, {0.172f, 0.11f, 0.172f});
        Shape(bench, PrimitiveType::Cylinder, "Neck", glass, {flask.x, 1.04f, -0.05f}, {0.05f, 0.06f, 0.05f});
    }
    Shape(bench, PrimitiveType::Cylinder, "Dish", glass, {0.42f, 0.85f, -0.08f}, {0.22f, 0.02f, 0.22f});
    // One box covers the bench: its width and depth are those of the board, and a height of 1.1
    // centred at 0.55 makes it stand exactly on the floor. If the bench changes size, both vectors
    // have to follow.
    bench.AddComponent<Engine::BoxCollider>(glm::vec3(1.2f, 1.1f, 0.55f), glm::vec3(0, 0.55f, 0));
    installer.SeedBreedingWorkbench = &bench.AddComponent<Runtime::SeedBreeding::SeedBreedingWorkbench>();

}

// Needs a canvas to hang the window on; sprites may be null, and then the coins, locks and failure
// mark simply have no picture. The returned reference belongs to the scene and lives as long as
// the window's object.
SeedBreedingWindow& BuildSeedBreedingWindow(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                            const Engine::UI::SpriteRegistry* sprites, GameObject& canvas) {
    Builder builder(scene, templates, sprites);
    // Built inactive, so the window and its views check their layout once it is complete.
    GameObject& root = Stretch(Child(canvas, "Seed Breeding Window"));
    root.SetActive(false);
    auto& dim = Stretch(Child(root, "Backdrop")).AddComponent<Engine::UI::Image>();
    dim.SetColor({0.02f, 0.05f, 0.09f, 0.6f});
    dim.SetRaycastTarget(true); // the garden behind takes no clicks
    auto& window = root.AddComponent<SeedBreedingWindow>();
    window.FailedResultSprite = builder.Sprite("Icons/Cross");

    GameObject& panel = builder.Panel(PrimaryPanelTemplateName, root, "Panel");
    At(panel, {0.5f, 0.5f}, {0, 0}, {1540, 840});
    At(Label(panel, "Title", "СКРЕЩИВАТЕЛЬ", Theme::UiTextVariant::Title).GetGameObject(), {0.5f, 1}, {0, -40},
       {700, 56});
    window.SelectedSlotLabel = &Label(panel, "Selected Slot", "", Theme::UiTextVariant::Heading, TextAlignment::Left);
    At(window.SelectedSlotLabel->GetGameObject(), {0, 1}, {150, -40}, {260, 40});
    auto& coin = Picture(panel, "Coin");
    At(coin.GetGameObject(), {1, 1}, {-250, -40}, {32, 32});
    coin.SetSprite(builder.Sprite("Icons/Coin"));
    coin.SetEnabled(coin.GetSprite() != nullptr);
    window.WalletLabel = &Label(panel, "Wallet", "0", Theme::UiTextVariant::Number, TextAlignment::Left);
    At(window.WalletLabel->GetGameObject(), {1, 1}, {-170, -40}, {120, 40});
    window.CloseButton = &builder.Button(panel, CloseButtonTemplateName, "Close", "×");
    At(window.CloseButton->GetGameObject(), {1, 1}, {-50, -40}, {56, 56});

    // Cards are added in slot order, so the list index is the slot index. The first is centred at
    // -140 and the second at -276; a step of 136 for cards 124 high leaves 12 between them.
    for (int i = 0; i < Runtime::SeedBreeding::SeedBreedingWorkbench::MaximumSlots; ++i) {
        window.ProcessCards.push_back(builder.Card(panel, i, -140.0f - 136.0f * static_cast<float>(i)));
    }

    // The phase panels share the middle column.
    GameObject& middle = At(Child(panel, "Phase"), {0, 1}, {650, -290}, {660, 400});
    // Configuration, processing and ready each stretch over the same area, and none is switched
    // off here. The window receives the three roots so that one can be shown at a time; leaving
    // two active would overlap them.
    GameObject& configuration = Stretch(Child(middle, "Configuration"));
    window.ConfigurationRoot = &configuration;
    window.BaseSeedSlot =
        &builder.Input(configuration, "Donor A", "ДОНОР A", Breeding::SeedBreedingInputType::BaseSeed, 110);
    window.MaterialSlot =
        &builder.Input(configuration, "Donor B", "ДОНОР B", Breeding::SeedBreedingInputType::GeneticMaterial, 330);
    window.EnhancerSlot =
        &builder.Input(configuration, "Reagent", "РЕАГЕНТ", Breeding::SeedBreedingInputType::Enhancer, 550);
    window.PredictionIcon = &Picture(configuration, "Prediction Icon");
    At(window.PredictionIcon->GetGameObject(), {0, 1}, {50, -250}, {72, 72});
    window.PredictionNameText =
        &Label(configuration, "Prediction Name", "", Theme::UiTextVariant::Heading, TextAlignment::Left);
    At(window.PredictionNameText->GetGameObject(), {0, 1}, {370, -228}, {540, 34});
    window.PredictionDescriptionText =
        &Label(configuration, "Prediction Description", "", Theme::UiTextVariant::Body, TextAlignment::TopLeft);
    At(window.PredictionDescriptionText->GetGameObject(), {0, 1}, {370, -276}, {540, 56});
    window.DurationText = &Label(configuration, "Duration", "", Theme::UiTextVariant::Caption, TextAlignment::Left);
    At(window.DurationText->GetGameObject(), {0, 1}, {200, -330}, {360, 28});
    // A child of the panel rather than of the configuration, so a message stays visible when the
    // phase changes. It sits in the strip between the phase area, which ends at -490, and the
    // inventory list, which starts at -540.
    window.FeedbackText = &Label(panel, "Feedback", "", Theme::UiTextVariant::Caption, TextAlignment::Left);
    At(window.FeedbackText->GetGameObject(), {0, 1}, {620, -508}, {600, 28});
    window.StartButton = &builder.Button(configuration, PrimaryButtonTemplateName, "Start", "СКРЕСТИТЬ");
    At(window.StartButton->GetGameObject(), {1, 0}, {-110, 40}, {200, 56});

    GameObject& processing = Stretch(Child(middle, "Processing"));
    window.ProcessingRoot = &processing;
    window.ProcessingIcon = &Picture(processing, "Icon");
    At(window.ProcessingIcon->GetGameObject(), {0.5f, 1}, {0, -90}, {120, 120});
    auto& unknown = Label(processing, "Unknown", "?", Theme::UiTextVariant::Title);
    At(unknown.GetGameObject(), {0.5f, 1}, {0, -90}, {120, 120});
    window.ProcessingUnknown = &unknown.GetGameObject();
    window.ProcessingNameText = &Label(processing, "Name", "", Theme::UiTextVariant::Heading);
    At(window.ProcessingNameText->GetGameObject(), {0.5f, 1}, {0, -178}, {600, 36});
    window.RemainingText = &Label(processing, "Remaining", "", Theme::UiTextVariant::Body);
    At(window.RemainingText->GetGameObject(), {0.5f, 1}, {0, -222}, {600, 30});
    window.CompletionText = &Label(processing, "Completion", "", Theme::UiTextVariant::Caption);
    At(window.CompletionText->GetGameObject(), {0.5f, 1}, {0, -256}, {600, 28});
    auto& track = At(Child(processing, "Progress"), {0.5f, 1}, {0, -300}, {520, 22}).AddComponent<Engine::UI::Image>();
    track.SetColor(Theme::FlatNavyUiTheme::Backdrop());
    track.SetRaycastTarget(false);
    window.ProgressFill = &Child(track.GetGameObject(), "Fill").AddComponent<Engine::UI::Image>();
    window.ProgressFill->SetColor(Theme::FlatNavyUiTheme::Success());
    window.ProgressFill->SetRaycastTarget(false);

    GameObject& ready = Stretch(Child(middle, "Ready"));
    window.ReadyRoot = &ready;
    window.ResultIcon = &Picture(ready, "Icon");
    At(window.ResultIcon->GetGameObject(), {0.5f, 1}, {0, -90}, {120, 120});
    window.ResultNameText = &Label(ready, "Name", "", Theme::UiTextVariant::Heading);
    At(window.ResultNameText->GetGameObject(), {0.5f, 1}, {0, -178}, {600, 36});
    window.ResultQualityText = &Label(ready, "Quality", "", Theme::UiTextVariant::Body);
    At(window.ResultQualityText->GetGameObject(), {0.5f, 1}, {0, -226}, {600, 56});
    window.CollectButton = &builder.Button(ready, PurchaseButtonTemplateName, "Collect", "ЗАБРАТЬ");
    At(window.CollectButton->GetGameObject(), {0.5f, 0}, {0, 50}, {240, 56});

    // The backpack page under the phase panels.
    GameObject& list = At(Child(panel, "Inventory List"), {0, 1}, {650, -660}, {660, 240});
    At(Label(list, "Caption", "ИНВЕНТАРЬ", Theme::UiTextVariant::Label, TextAlignment::Left).GetGameObject(), {0, 1},
       {110, -14}, {200, 28});
    for (int i = 0; i < InventoryCells; ++i) {
        // Remainder and quotient turn the running index into column and row. Cell 7 is in column 1
        // of row 1, which gives x = 160 and y = -178. Cells are 88 across, so the steps of 100 and
        // 98 leave gaps of 12 and 10.
        const float column = static_cast<float>(i % InventoryColumns);
        const float row = static_cast<float>(i / InventoryColumns);
        window.InventoryViews.push_back(
            &builder.InventoryCell(list, i, {60.0f + 100.0f * column, -80.0f - 98.0f * row}));
    }
    // The page controls form a column to the right of the cells. The buttons line up with the two
    // rows at -80 and -178, and the page number at -129 is midway, so moving a row means moving
    // all three.
    window.PreviousInventoryPageButton = &builder.Button(list, NavigationButtonTemplateName, "Previous Page", "<");
    At(window.PreviousInventoryPageButton->GetGameObject(), {1, 1}, {-30, -80}, {44, 44});
    window.NextInventoryPageButton = &builder.Button(list, NavigationButtonTemplateName, "Next Page", ">");
    At(window.NextInventoryPageButton->GetGameObject(), {1, 1}, {-30, -178}, {44, 44});
    window.InventoryPageText = &Label(list, "Page", "1 / 1", Theme::UiTextVariant::Caption);
    At(window.InventoryPageText->GetGameObject(), {1, 1}, {-30, -129}, {60, 28});

    // The catalogue on the right.
    GameObject& catalog = At(Child(panel, "Catalog"), {0, 1}, {1270, -250}, {500, 300});
    At(Label(catalog, "Caption", "КАТАЛОГ СЕМЯН", Theme::UiTextVariant::Label, TextAlignment::Left).GetGameObject(),
       {0, 1}, {130, -14}, {260, 28});
    window.CatalogProgressText = &Label(catalog, "Progress", "", Theme::UiTextVariant::Caption, TextAlignment::Right);
    At(window.CatalogProgressText->GetGameObject(), {1, 1}, {-110, -14}, {220, 28});
    for (int i = 0; i < CatalogCells; ++i) {
        // The same index split as in the inventory, with larger cells: cell 5 goes to column 1 of
        // row 1, at x = 188 and y = -212. Cells 104 across leave gaps of 20 and 14.
        const float column = static_cast<float>(i % CatalogColumns);
        const float row = static_cast<float>(i / CatalogColumns);
        window.CatalogViews.push_back(
            &builder.CatalogCell(catalog, i, {64.0f + 124.0f * column, -94.0f - 118.0f * row}));
    }
    // Attached to the panel, not to the catalogue above it, though both are centred on x = 1270.
    // The catalogue ends at -400 and the details begin at -420.
    window.CatalogDetailsView = &builder.Details(panel);

    // Must stay the last step: until now the view components have been inactive, and activating
    // them earlier would let them run with fields still null.
    root.SetActive(true);
    return window;
}

// Call this after the window is built, as it works on the finished list of cells. With 5 seeds the
// last 3 of the 8 cells go; with 12 all 8 stay; with none a single cell remains. A null catalogue
// changes nothing.
void FitSeedCatalogCells(SeedBreedingWindow& window, const Config::SeedBreeding::SeedBreedingCatalogConfig* catalog) {
    if (catalog == nullptr) return;
    // One cell per catalogue seed, so the page can be completed; more seeds than cells keep
    // every cell (the window names the overflow).
    const std::size_t seeds = std::max<std::size_t>(1, catalog->GetCatalogSeeds().size());
    while (window.CatalogViews.size() > seeds) {
        // The cell is hidden before its pointer is dropped, because removing it from the list
        // alone would leave it on screen with no view updating it. The object itself stays in the
        // scene. A null entry is just removed.
        if (auto* cell = window.CatalogViews.back()) cell->GetGameObject().SetActive(false);
        window.CatalogViews.pop_back();
    }
}

Runtime::UI::PlantInspection::PlantInspectionView&
BuildPlantInspectionCard(Engine::Scene& scene, const Engine::TemplateLibrary& templates, GameObject& canvas) {
    // No registry is needed here: the card uses only the panel and stat bar helpers, and neither
    // looks up a sprite. Adding a helper that does would give null sprites on this card.
    Builder builder(scene, templates, nullptr);
    GameObject& root = builder.Panel(SecondaryPanelTemplateName, canvas, "Plant Inspection Card");
    // Switched off before the view component is added, so the view first becomes active at the
    // end, with its fields set.
    root.SetActive(false);
    RectTransform& rect = Rect(root);
    // Anchor and pivot both lie at the middle of the right edge, so the card keeps its distance
    // from that edge at any canvas width: its right side is 40 inside and its centre 40 above the
    // middle. As the anchors coincide, the size delta is the actual size.
    rect.SetAnchors({1, 0.5f}, {1, 0.5f});
    rect.SetPivot({1, 0.5f});
    rect.SetSizeDelta({380, 330});
    rect.SetAnchoredPosition({-40, 40});
    auto& group = root.AddComponent<Engine::UI::CanvasGroup>();
    auto& card = root.AddComponent<Runtime::UI::PlantInspection::PlantInspectionView>();
    card.CanvasGroup = &group;
    card.Root = &root;
    card.Icon = &Picture(root, "Icon");
    At(card.Icon->GetGameObject(), {0, 1}, {52, -52}, {72, 72});
    card.NameText = &Label(root, "Name", "", Theme::UiTextVariant::Heading, TextAlignment::Left);
    At(card.NameText->GetGameObject(), {0, 1}, {230, -36}, {270, 34});
    card.QualityText = &Label(root, "Quality", "", Theme::UiTextVariant::Label, TextAlignment::Left);
    At(card.QualityText->GetGameObject(), {0, 1}, {230, -68}, {270, 26});
    auto& bar = Child(root, "Quality Bar").AddComponent<Engine::UI::Image>();
    At(bar.GetGameObject(), {0.5f, 1}, {0, -100}, {340, 6});
    bar.SetRaycastTarget(false);
    card.QualityBar = &bar;
    card.FeatureText = &Label(root, "Feature", "", Theme::UiTextVariant::Body, TextAlignment::TopLeft);
    At(card.FeatureText->GetGameObject(), {0.5f, 1}, {0, -136}, {340, 52});
    // The four rows are 30 high and 34 apart, tighter than in the catalogue details, so that the
    // last one, centred at -288, still ends inside the card's height of 330.
    card.DamageStat = &builder.StatBar(root, "Damage", "Урон", {0.5f, 1}, {0, -186}, 340);
    card.AttackSpeedStat = &builder.StatBar(root, "Attack Speed", "Скорость", {0.5f, 1}, {0, -220}, 340);
    card.RangeStat = &builder.StatBar(root, "Range", "Дальность", {0.5f, 1}, {0, -254}, 340);
    card.HealthStat = &builder.StatBar(root, "Health", "Здоровье", {0.5f, 1}, {0, -288}, 340);
    root.SetActive(true);
    return card;
}

} // namespace Content
