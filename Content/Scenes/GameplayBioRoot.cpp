/*
 * Builds the bioroot part of the gameplay scene in code: the cellar with its stairs, the machine
 * and chest, and the window that operates them. The cellar builder places everything in one local
 * frame and hands the finished machine to the installer. The window builder instantiates control
 * templates, positions them by hand and stores their addresses in the window and line components,
 * which drive them at run time. The result slot template must be registered before the window is
 * built, because a missing template throws. The chest in the cellar and its grid in the window
 * share one capacity constant.
 */
#include "Content/Scenes/GameplayBioRoot.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"
#include "Content/Scenes/UiLayout.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "Config/Bioroot/BioRootEconomyConfig.h"
#include "Content/Templates/InventoryCell.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessLineView.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootStagingSlot.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::UI::RectTransform;
using Engine::UI::TextAlignment;
using Engine::UI::UiFactory;
using MaterialPtr = std::shared_ptr<Engine::Material>;
namespace Theme = Runtime::UI::Theme;
namespace Bioroot = Runtime::Bioroot;

// ---- the cellar ----

// The stair hole in the house floor, in the house's frame: x from StairsLeft to the right
// wall, z from StairsTop back.
constexpr float StairsLeft = 3.5f;
// Steps, rail, door frame, rim and stair lamp are all measured from these two values, so they move
// together when the hole moves.
constexpr float StairsTop = 1.0f;

using Looks::Lit;
using Scenery::Block;
using Scenery::Shape;

// The machine: a squat living bulb on roots with a hopper on its front, fed from the +x side.
Bioroot::BioRootProcessor& BuildMachine(GameObject& cellar, const glm::vec3& position) {
    // All parts hang under this object, so their positions are relative to the machine's foot,
    // with y 0 on the floor it stands on.
    GameObject& machineObject = cellar.CreateChild("BioRoot");
    machineObject.GetTransform().SetLocalPosition(position);
    const auto bark = Lit("BioRoot Bark", {0.32f, 0.27f, 0.16f, 1.0f});
    const auto flesh = Lit("BioRoot Flesh", {0.55f, 0.72f, 0.32f, 1.0f});
    const auto glow = Lit("BioRoot Glow", {0.78f, 0.95f, 0.45f, 1.0f});
    GameObject& body = machineObject.CreateChild("Visual");
    Shape(body, PrimitiveType::Cylinder, "Trunk", bark, {0, 0.45f, 0}, {1.0f, 0.45f, 1.0f});
    Shape(body, PrimitiveType::Sphere, "Bulb", flesh, {0, 1.15f, 0}, {1.05f, 0.9f, 1.05f});
    Shape(body, PrimitiveType::Sphere, "Pod", glow, {0, 1.62f, 0}, {0.34f, 0.34f, 0.34f});
    for (int i = 0; i < 5; ++i) {
        // Five roots at steps of 1.25 radians, close to a fifth of a turn (about 1.257), give
        // angles from 0.4 to 5.4. The slightly uneven ring needs no exact division.
        const float angle = 0.4f + static_cast<float>(i) * 1.25f;
        GameObject& root = Shape(body, PrimitiveType::Capsule, "Root " + std::to_string(i), bark,
                                 {std::cos(angle) * 0.62f, 0.12f, std::sin(angle) * 0.62f}, {0.16f, 0.32f, 0.16f});
        // The 70 degree tilt is shared between x and z by the same sine and cosine that place the
        // root, so each one leans outwards along its own radius. At angle 0 this would be a pure z
        // tilt of -70.
        root.GetTransform().SetLocalEulerAngles({std::sin(angle) * 70.0f, 0, -std::cos(angle) * 70.0f});
    }
    GameObject& hopper = Shape(body, PrimitiveType::Cube, "Hopper", bark, {0.62f, 1.25f, 0}, {0.5f, 0.36f, 0.56f});
    hopper.GetTransform().SetLocalEulerAngles({0, 0, 25.0f});
    Shape(body, PrimitiveType::Cube, "Hopper Mouth", Lit("BioRoot Mouth", {0.12f, 0.1f, 0.06f, 1.0f}),
          {0.7f, 1.46f, 0}, {0.38f, 0.05f, 0.44f});
    // The centre height 0.95 is half of the height 1.9, which rests the box on the floor. The
    // chest collider below follows the same rule with 0.21 and 0.42; change both numbers together.
    machineObject.AddComponent<Engine::BoxCollider>(glm::vec3(1.5f, 1.9f, 1.3f), glm::vec3(0.1f, 0.95f, 0));
    auto& machine = machineObject.AddComponent<Bioroot::BioRootProcessor>();
    // The id is a fixed text, so this function suits a single machine: a second one built by it
    // would carry the same identity.
    machineObject.AddComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>().SetId("cellar_bioroot");

    // The chest sits at the machine's foot, on the side the player stands.
    GameObject& chestObject = machineObject.CreateChild("BioRoot Output Chest");
    chestObject.GetTransform().SetLocalPosition({0.95f, 0, 0.55f});
    const auto wood = Lit("BioRoot Chest Wood", {0.45f, 0.3f, 0.17f, 1.0f});
    Shape(chestObject, PrimitiveType::Cube, "Chest Box", wood, {0, 0.18f, 0}, {0.46f, 0.36f, 0.62f});
    Shape(chestObject, PrimitiveType::Cube, "Chest Lid", Lit("BioRoot Chest Lid", {0.36f, 0.23f, 0.12f, 1.0f}),
          {0, 0.38f, 0}, {0.5f, 0.06f, 0.66f});
    chestObject.AddComponent<Engine::BoxCollider>(glm::vec3(0.5f, 0.42f, 0.66f), glm::vec3(0, 0.21f, 0));
    chestObject.AddComponent<Runtime::Inventory::Inventory>();
    auto& chest = chestObject.AddComponent<Bioroot::BioRootOutputStorage>();
    // The same constant sets the number of chest cells in the window, so the storage never has
    // more slots than the grid can show.
    chest.Capacity = CellarChestCapacity;
    machine.OutputStorage = &chest;

    // The world bar over the bulb, facing the stairs; hidden while the window is the way in.
    GameObject& card = machineObject.CreateChild("Progress");
    // The bar is laid out in canvas units and shrunk by the scale of 0.005 below: 180 by 24 units
    // become 0.9 by 0.12 in the world. Change the size here and the scale there together to keep
    // the bar in proportion to the bulb.
    card.AddComponent<RectTransform>().SetSizeDelta({180.0f, 24.0f});
    card.AddComponent<Engine::UI::Canvas>().SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    card.GetTransform().SetLocalPosition({0.3f, 2.05f, 0});
    card.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    card.GetTransform().SetLocalScale({0.005f, 0.005f, 0.005f});
    // Makes one coloured strip that ignores the pointer, so the bar over the machine never takes a
    // click meant for something behind it.
    const auto image = [](GameObject& parent, const std::string& name, glm::vec2 size, Engine::UI::Color color) -> Engine::UI::Image& {
        GameObject& object = UiFactory::CreateUiObject(name, parent);
        object.GetComponent<RectTransform>()->SetSizeDelta(size);
        auto& img = object.AddComponent<Engine::UI::Image>();
        img.SetColor(color);
        img.SetRaycastTarget(false);
        return img;
    };
    machine.ProgressRoot = &card;
    // Back and fill get the same size and position, so a full bar covers its back exactly. The
    // processor keeps plain addresses of these objects, which therefore have to live as long as it
    // uses them.
    machine.ProgressBack = &image(card, "Progress Back", {170.0f, 16.0f}, {0.12f, 0.14f, 0.12f, 0.9f});
    machine.ProgressFill = &image(card, "Progress Fill", {170.0f, 16.0f}, {0.55f, 0.85f, 0.3f, 1.0f});
    return machine;
}

// ---- the window ----

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;

// Text that may need a second line has to call the UiLayout version directly, as the status text
// of a process line does.
Engine::UI::TextLabel& Label(GameObject& parent, const std::string& name, const std::string& text,
                             Theme::UiTextVariant variant, TextAlignment alignment = TextAlignment::Center) {
    // Single-line: these labels sit in fixed boxes.
    return UiLayout::Label(parent, name, text, variant, alignment, false);
}

// Turns registered templates into the placed controls of the window. Its helpers build on each
// other: the template lookup feeds the panels, buttons and cells, and a process line is put
// together from those. Positions are offsets from an anchor on the parent; with the usual top
// anchor a negative y goes down. It is needed only while the window is being built, as the
// components keep their own pointers to what was made.
class WindowBuilder {
public:
    WindowBuilder(Engine::Scene& scene, const Engine::TemplateLibrary& templates) : scene_(scene), templates_(templates) {}

    // A missing template stops the build with its name in the message, so callers can use the
    // result without a null test.
    const Engine::Template& Find(const char* name) const {
        const Engine::Template* found = templates_.Find(name);
        if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
        return *found;
    }
    GameObject& FromTemplate(const char* name, GameObject& parent) { return Find(name).Instantiate(scene_, &parent.GetTransform()); }
    GameObject& Panel(const char* templateName, GameObject& parent, const std::string& name) {
        GameObject& panel = FromTemplate(templateName, parent);
        panel.SetName(name);
        // The children are placed by hand with fixed offsets; an active layout group would arrange
        // them itself and override those positions.
        if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        return panel;
    }
    // A template used here must have a Button on its root object, because that component is what
    // is returned. The text label is optional and may sit on any child.
    Engine::UI::Button& Button(GameObject& parent, const char* templateName, const std::string& name, const std::string& text,
                               glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        GameObject& go = FromTemplate(templateName, parent);
        go.SetName(name);
        At(go, anchor, offset, size);
        // The true argument includes inactive children, so a label that starts hidden still gets
        // its text.
        if (auto* label = go.GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText(text);
            // The component is added only where the template lacks one, which keeps a single
            // translator on each label.
            if (!label->GetGameObject().GetComponent<Runtime::Localization::LocalizedText>())
                label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        return *go.GetComponent<Engine::UI::Button>();
    }
    // A cell showing a staged stack; drops and taps on it stage from the backpack.
    Bioroot::BioRootStagingSlot& StagingCell(GameObject& parent, const std::string& name, bool accelerator, glm::vec2 offset, float size) {
        GameObject& go = FromTemplate(BioRootResultSlotTemplateName, parent);
        go.SetName(name);
        At(go, {0.5f, 1}, offset, {size, size});
        auto& slot = go.AddComponent<Bioroot::BioRootStagingSlot>();
        slot.IsAcceleratorSlot = accelerator;
        // The view is part of the result slot template, put there by RegisterBioRootTemplates, and
        // is only looked up here.
        slot.View = go.GetComponent<Runtime::UI::Inventory::InventorySlotView>();
        return slot;
    }

    // Builds one card and fills in all the pointers its view needs. Work and Locked both cover the
    // whole card, while the title lies outside them and stays visible with either. Inside Work
    // some groups share the same space and are meant for different states, so the view is given
    // each root separately. The index goes only into the object name; x is the left edge of the
    // card.
    Bioroot::BioRootProcessLineView& Line(GameObject& area, int index, float x) {
        GameObject& root = Panel(SecondaryPanelTemplateName, area, "Process Line " + std::to_string(index + 1));
        At(root, {0, 1}, {x, 0}, {LineWidth, LineHeight}, {0, 1});
        auto& line = root.AddComponent<Bioroot::BioRootProcessLineView>();
        line.ProcessTitle = &Label(root, "Title", "ПРОЦЕСС 1", Theme::UiTextVariant::Heading);
        At(line.ProcessTitle->GetGameObject(), {0.5f, 1}, {0, -30}, {180, 36});

        GameObject& work = Stretch(Child(root, "Work"));
        line.WorkRoot = &work;
        // Two lines for the status: an idle line's hint is longer than the card is wide.
        line.StatusText = &UiLayout::Label(work, "Status", "", Theme::UiTextVariant::Label, TextAlignment::Center, true);
        At(line.StatusText->GetGameObject(), {0.5f, 1}, {0, -70}, {190, 42});
        line.TimeText = &Label(work, "Time", "", Theme::UiTextVariant::Caption);
        At(line.TimeText->GetGameObject(), {0.5f, 1}, {0, -104}, {190, 24});
        // The track is a plain background, and the fill below is stretched over it as its child,
        // so resizing the track resizes the fill as well.
        auto& track = At(Child(work, "Progress Track"), {0.5f, 1}, {-18, -124}, {140, 14}).AddComponent<Engine::UI::Image>();
        track.SetColor(Theme::FlatNavyUiTheme::Surface());
        track.SetRaycastTarget(false);
        auto& fill = Stretch(Child(track.GetGameObject(), "Progress Fill")).AddComponent<Engine::UI::Image>();
        fill.SetColor(Theme::FlatNavyUiTheme::Success());
        fill.SetRaycastTarget(false);
        line.ProgressFill = &fill;
        line.ProgressText = &Label(work, "Percent", "0%", Theme::UiTextVariant::Number, TextAlignment::Right);
        At(line.ProgressText->GetGameObject(), {0.5f, 1}, {72, -124}, {56, 26});

        // With the pivot at the top centre, the offset gives the top edge: this block runs from
        // 150 to 300 below the top of the card.
        GameObject& input = At(Child(work, "Input"), {0.5f, 1}, {0, -150}, {190, 150}, {0.5f, 1});
        line.InputRoot = &input;
        At(Label(input, "Input Caption", "МАТЕРИАЛ", Theme::UiTextVariant::Caption).GetGameObject(), {0.5f, 1}, {0, -12}, {180, 24});
        line.InputSlot = &StagingCell(input, "Input Slot", false, {0, -82}, 96);
        GameObject& placeholder = At(Child(input, "Input Hint"), {0.5f, 1}, {0, -140}, {180, 22});
        line.InputPlaceholderRoot = &placeholder;
        Label(placeholder, "Hint", "Перетащи останки", Theme::UiTextVariant::Caption);

        // Takes exactly the rectangle of Input, so only one of the two can be readable at a time.
        GameObject& locked = At(Child(work, "Locked Input"), {0.5f, 1}, {0, -150}, {190, 150}, {0.5f, 1});
        line.LockedInputRoot = &locked;
        auto& lockedIcon = At(Child(locked, "Material Icon"), {0.5f, 1}, {0, -70}, {84, 84}).AddComponent<Engine::UI::Image>();
        lockedIcon.SetPreserveAspect(true);
        lockedIcon.SetRaycastTarget(false);
        line.LockedInputIcon = &lockedIcon;
        line.LockedInputStateText = &Label(locked, "State", "В РАБОТЕ", Theme::UiTextVariant::Caption);
        At(line.LockedInputStateText->GetGameObject(), {0.5f, 1}, {0, -128}, {180, 24});

        // The button lies in the same part of the card as the accelerator and result blocks, which
        // begin at 310 and 318. Moving it means checking it against both.
        line.StartButton = &Button(work, PrimaryButtonTemplateName, "Start", "ЗАПУСТИТЬ", {0.5f, 1}, {0, -336}, {176, 52});

        GameObject& accelerator = At(Child(work, "Accelerator"), {0.5f, 1}, {0, -310}, {190, 160}, {0.5f, 1});
        line.AcceleratorRoot = &accelerator;
        At(Label(accelerator, "Accelerator Caption", "УСКОРИТЕЛЬ", Theme::UiTextVariant::Caption).GetGameObject(), {0.5f, 1},
           {0, -12}, {180, 24});
        line.AcceleratorSlot = &StagingCell(accelerator, "Accelerator Slot", true, {0, -66}, 72);
        line.ApplyAcceleratorButton =
            &Button(accelerator, SecondaryButtonTemplateName, "Apply", "ПРИМЕНИТЬ", {0.5f, 1}, {0, -132}, {176, 48});

        // Starts only 8 units below the accelerator block and is just as tall, so these two also
        // exclude each other on screen.
        GameObject& results = At(Child(work, "Results"), {0.5f, 1}, {0, -318}, {ResultWidth, 160}, {0.5f, 1});
        line.ResultRoot = &results;
        At(Label(results, "Results Caption", "РЕЗУЛЬТАТ", Theme::UiTextVariant::Caption).GetGameObject(), {0.5f, 1}, {0, -12},
           {180, 24});
        GameObject& row = At(Child(results, "Result Row"), {0.5f, 1}, {0, -30}, {ResultWidth, ResultSize}, {0.5f, 1});
        const Engine::Template& slotTemplate = Find(BioRootResultSlotTemplateName);
        // Result slots are anchored and pivoted at the top left of the row, which makes the left
        // value their plain distance from its left edge.
        const auto result = [&](const std::string& name, float left) -> RectTransform& {
            GameObject& go = slotTemplate.Instantiate(scene_, &row.GetTransform());
            go.SetName(name);
            At(go, {0, 1}, {left, 0}, {ResultSize, ResultSize}, {0, 1});
            return Rect(go);
        };
        // Centres two slots and their gap in the row. A gap of 8, for example, would give (184 -
        // 176) * 0.5 = 4 for the first slot and 4 + 84 + 8 = 96 for the second. The gap is taken
        // from the view class, so both sides use the same spacing; above 16 the first slot would
        // start left of the row.
        const float first = (ResultWidth - (ResultSize * 2 + Bioroot::BioRootProcessLineView::ResultSlotGap)) * 0.5f;
        line.FirstResult = &result("ResultSlot_1", first);
        line.SecondResult = &result("ResultSlot_2", first + ResultSize + Bioroot::BioRootProcessLineView::ResultSlotGap);
        // The line stores the address of the template for later use, so the template has to
        // outlive the line.
        line.ResultSlotTemplate = &slotTemplate;
        line.TakeAllButton = &Button(results, PrimaryButtonTemplateName, "Take All", "ЗАБРАТЬ ВСЁ", {0.5f, 1}, {0, -138}, {176, 48});

        // Stretched like Work, so an unopened line can replace the whole working area with its
        // price and buy button.
        GameObject& lockedRoot = Stretch(Child(root, "Locked"));
        line.LockedRoot = &lockedRoot;
        At(Label(lockedRoot, "Locked Caption", "ЗАКРЫТО", Theme::UiTextVariant::Label).GetGameObject(), {0.5f, 1}, {0, -150},
           {180, 30});
        line.PriceText = &Label(lockedRoot, "Price", "", Theme::UiTextVariant::Number);
        At(line.PriceText->GetGameObject(), {0.5f, 1}, {0, -200}, {180, 40});
        line.BuyButton = &Button(lockedRoot, PurchaseButtonTemplateName, "Buy", "ОТКРЫТЬ", {0.5f, 1}, {0, -270}, {176, 52});
        // The same search that Button used to set the text, so this is the label now reading the
        // buy caption, or null if the template has none.
        line.BuyButtonLabel = line.BuyButton->GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true);
        return line;
    }

    // Also read by the window layout: five cards of 200 with four gaps of 10 need 1040, which fits
    // the 1050 wide area made for them. A wider card or a sixth line needs a wider area too.
    static constexpr float LineWidth = 200.0f;
    static constexpr float LineHeight = 560.0f;
    static constexpr float LineGap = 10.0f;
    static constexpr float ResultWidth = 184.0f;
    static constexpr float ResultSize = 84.0f;

private:
    // References only: the scene and the template library must outlive the builder.
    Engine::Scene& scene_;
    const Engine::TemplateLibrary& templates_;
};

} // namespace

// Has to run before BuildBioRootWindow, whose staging cells and result slots look this template up
// and throw if it is not there.
void RegisterBioRootTemplates(Engine::TemplateLibrary& templates) {
    // A second call changes nothing, so several scenes can ask for the template without
    // registering it twice.
    if (templates.Find(BioRootResultSlotTemplateName) != nullptr) return;
    templates.Register(BioRootResultSlotTemplateName, [](GameObject& root) {
        // The slot is built before the view is added to it, so the view is put on an object that
        // already has its parts.
        BuildInventorySlot(root);
        AddInventorySlotView(root);
    });
}

void BuildBioRootCellar(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer) {
    // Under the house (whose origin is at z -8): the floor a hole at the back right for the
    // stairs, the cellar a box under the right part of the house.
    // A root of its own made after the player, so the player's backpack stays the scene's first inventory.
    GameObject& cellar = scene.CreateGameObject("Cellar");
    // Only the position of the house is copied, not its rotation or scale. Without a house the
    // fallback puts the cellar at z -8, where the house origin is expected.
    const GameObject* house = scene.Find("House", true);
    cellar.GetTransform().SetPosition(house != nullptr ? house->GetTransform().Position() : glm::vec3(0, 0, -8.0f));
    const auto stone = Lit("Cellar Stone", {0.42f, 0.4f, 0.37f, 1.0f});
    const auto earth = Lit("Cellar Floor", {0.3f, 0.25f, 0.2f, 1.0f});
    // Height of the cellar floor in this frame. The 2.7 in Rise is the distance from 0.1 down to
    // here, so the two have to change together.
    constexpr float Bottom = -2.6f;
    // Blocks are given by their lowest and highest corners. The room inside is x 0.2 to 4.9 and z
    // -2.9 to 2.9, with the slabs added outside it and the wall tops at y 0.
    Block(cellar, "Cellar Floor", earth, {0.2f, Bottom - 0.1f, -2.9f}, {4.9f, Bottom, 2.9f});
    Block(cellar, "Cellar Back Wall", stone, {0.2f, Bottom, -3.0f}, {4.9f, 0.0f, -2.9f});
    Block(cellar, "Cellar Front Wall", stone, {0.2f, Bottom, 2.9f}, {4.9f, 0.0f, 3.0f});
    Block(cellar, "Cellar Left Wall", stone, {0.1f, Bottom, -3.0f}, {0.2f, 0.0f, 3.0f});
    Block(cellar, "Cellar Right Wall", stone, {4.9f, Bottom, -3.0f}, {5.0f, 0.0f, 3.0f});

    // Eleven steps down along the right wall, from the hole's front edge towards the back.
    const auto wood = Lit("Cellar Stairs", {0.5f, 0.36f, 0.22f, 1.0f});
    constexpr int Steps = 11;
    // Divides the whole drop evenly, so a different number of steps still ends level with the
    // cellar floor. The hole gets longer or shorter with it, as rail and rim use Steps * Run.
    constexpr float Rise = 2.7f / Steps;
    constexpr float Run = 0.31f;
    for (int i = 0; i < Steps; ++i) {
        // The first step lies one rise below the floor above: 0.1 - 0.245 = -0.145, from z 1.0
        // back to 0.69. The eleventh reaches 0.1 - 2.7 = -2.6 and ends at z -2.41.
        const float top = 0.1f - static_cast<float>(i + 1) * Rise;
        const float zFront = StairsTop - static_cast<float>(i) * Run;
        // Each step is a block reaching down to the cellar floor, which leaves no open space under
        // the stairs.
        Block(cellar, "Cellar Step " + std::to_string(i + 1), wood, {StairsLeft, Bottom, zFront - Run}, {4.9f, top, zFront});
    }
    // A rail along the hole's open side, so the stairs are entered from their top.
    Block(cellar, "Cellar Rail", wood, {StairsLeft - 0.08f, 0.1f, StairsTop - Steps * Run}, {StairsLeft, 1.0f, StairsTop - 0.6f});

    // The way down reads from the room: a door frame over the top step, a dark rim round the
    // hole and a warm lamp hanging over the stairs.
    const auto frame = Lit("Cellar Door Frame", {0.3f, 0.2f, 0.12f, 1.0f});
    // Measured in the house's frame, not from the floor: the posts start at 0.1 and are therefore
    // 2.2 tall.
    constexpr float FrameHeight = 2.3f;
    Block(cellar, "Cellar Door Post", frame, {StairsLeft - 0.14f, 0.1f, StairsTop - 0.12f}, {StairsLeft, FrameHeight, StairsTop});
    Block(cellar, "Cellar Door Post", frame, {4.78f, 0.1f, StairsTop - 0.12f}, {4.9f, FrameHeight, StairsTop});
    Block(cellar, "Cellar Door Lintel", frame, {StairsLeft - 0.14f, FrameHeight, StairsTop - 0.12f},
          {4.9f, FrameHeight + 0.16f, StairsTop});
    // The rim rises only 0.03 above the 0.1 level, so it marks the edge without becoming a
    // barrier; the rail does that job.
    Block(cellar, "Cellar Hole Rim", frame, {StairsLeft - 0.14f, 0.1f, StairsTop - Steps * Run}, {StairsLeft, 0.13f, StairsTop});
    Block(cellar, "Cellar Hole Rim", frame, {StairsLeft - 0.14f, 0.1f, StairsTop - Steps * Run - 0.1f},
          {4.9f, 0.13f, StairsTop - Steps * Run});
    GameObject& stairLamp = cellar.CreateChild("Cellar Stair Lamp");
    stairLamp.GetTransform().SetLocalPosition({4.2f, 2.0f, StairsTop - 0.5f});
    const auto bulb = Lit("Cellar Bulb", {1.0f, 0.93f, 0.7f, 1.0f});
    // Emission only makes the bulb itself look lit; the point light added below is what brightens
    // the stairs.
    bulb->SetColor("_EmissionColor", {1.0f, 0.86f, 0.55f, 1.0f});
    Shape(stairLamp, PrimitiveType::Sphere, "Cellar Stair Bulb", bulb, {0, 0, 0}, {0.16f, 0.16f, 0.16f});
    auto& stairLight = stairLamp.AddComponent<Engine::Light>(Engine::LightType::Point);
    stairLight.SetIntensity(2.4f);
    stairLight.SetRange(5.0f);
    stairLight.SetColor({1.0f, 0.85f, 0.6f, 1.0f});

    GameObject& lamp = cellar.CreateChild("Cellar Lamp");
    // At y -0.5 the lamp hangs half a unit below the wall tops, inside the cellar, and lights the
    // machine from above.
    lamp.GetTransform().SetLocalPosition({2.4f, -0.5f, -0.6f});
    auto& light = lamp.AddComponent<Engine::Light>(Engine::LightType::Point);
    light.SetIntensity(2.2f);
    light.SetRange(6.5f);
    light.SetColor({0.85f, 1.0f, 0.75f, 1.0f});

    Bioroot::BioRootProcessor& machine = BuildMachine(cellar, {1.7f, Bottom, -0.8f});
    // The installer gets a plain pointer and the list is only appended to, so the cellar should be
    // built once for each installer.
    installer.SceneBioRoots.push_back(&machine);
}

// Creates the window under the canvas, fills in its pointers and registers it last. The window
// object belongs to the scene, and the returned reference is valid while that object exists.
// Result slots come from a registered template, so RegisterBioRootTemplates must have run before.
Bioroot::BioRootInventoryWindow& BuildBioRootWindow(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                                     Engine::IResources& resources, GameObject& canvas,
                                                     Runtime::UI::Windows::WindowsController& controller) {
    WindowBuilder builder(scene, templates);
    GameObject& root = Stretch(Child(canvas, "BioRoot Window"));
    auto& backdrop = Stretch(Child(root, "Backdrop")).AddComponent<Engine::UI::Image>();
    backdrop.SetColor({0.02f, 0.05f, 0.09f, 0.62f});
    // The backdrop only darkens the view. As it is no raycast target, taps beside the panel go
    // through it.
    backdrop.SetRaycastTarget(false);
    auto& window = root.AddComponent<Bioroot::BioRootInventoryWindow>();
    try {
        // A failed load leaves Economy at its default and the rest of the window is still built.
        window.Economy = resources.Load<Config::Bioroot::BioRootEconomyConfig>(BioRootEconomyName);
    } catch (const std::exception&) {
        // Without prices every line shows; the composition root's checks name the gap.
    }

    GameObject& panel = builder.Panel(PrimaryPanelTemplateName, root, "Panel");
    // The inner sizes depend on this width: the lines take x 30 to 1080, and the 410 wide backpack
    // with its margin of 30 starts at 1100, leaving 20 between them.
    At(panel, {0.5f, 0.5f}, {0, 0}, {1540, 760});
    At(Label(panel, "Title", "БИОКОРЕНЬ", Theme::UiTextVariant::Title, TextAlignment::Left).GetGameObject(), {0, 1}, {250, -48},
       {440, 60});
    At(Label(panel, "Balance Caption", "Монеты", Theme::UiTextVariant::Caption, TextAlignment::Right).GetGameObject(), {1, 1},
       {-300, -48}, {160, 36});
    window.BalanceText = &Label(panel, "Balance", "0", Theme::UiTextVariant::Number, TextAlignment::Left);
    At(window.BalanceText->GetGameObject(), {1, 1}, {-160, -48}, {110, 36});
    window.CloseButton = &builder.Button(panel, CloseButtonTemplateName, "Close", "×", {1, 1}, {-52, -48}, {64, 64});

    // Anchored and pivoted at the top left, so the x passed to each line is its distance from the
    // left edge: 0, 210, 420, 630 and 840.
    GameObject& lines = At(Child(panel, "Process Lines"), {0, 1}, {30, -96}, {1050, WindowBuilder::LineHeight}, {0, 1});
    for (int i = 0; i < 5; ++i)
        window.ProcessLines.push_back(
            &builder.Line(lines, i, static_cast<float>(i) * (WindowBuilder::LineWidth + WindowBuilder::LineGap)));

    // The backpack, a page of eight.
    GameObject& side = builder.Panel(SecondaryPanelTemplateName, panel, "Backpack");
    At(side, {1, 1}, {-30, -96}, {410, WindowBuilder::LineHeight}, {1, 1});
    At(Label(side, "Backpack Caption", "РЮКЗАК", Theme::UiTextVariant::Heading).GetGameObject(), {0.5f, 1}, {0, -30}, {360, 36});
    // The side panel is stacked by fixed offsets: this grid ends at 254, the page buttons sit at
    // 290, the hint at 360 and the chest grid runs from 444 to 536, all within a height of 560. A
    // taller block pushes into the one below it.
    GameObject& gridRoot = At(Child(side, "Backpack Grid"), {0.5f, 1}, {0, -70}, {372, 184}, {0.5f, 1});
    auto& grid = gridRoot.AddComponent<Runtime::UI::Inventory::InventoryGridPanel>();
    grid.ownerName = "BioRootInventoryWindow";
    for (int i = 0; i < Bioroot::BioRootInventoryWindow::InventorySlotsPerPage; ++i) {
        auto& cell = CreateInventoryCell(scene, templates, gridRoot, "Backpack Cell " + std::to_string(i));
        // Four cells to a row, 93 apart, so cells of 86 leave a gap of 7. Cell 5 is column 1 of
        // row 1, at 139, -139. The grid area has room for two rows; a bigger page needs a taller
        // one.
        At(cell.GetGameObject(), {0, 1}, {46.0f + static_cast<float>(i % 4) * 93.0f, -46.0f - static_cast<float>(i / 4) * 93.0f},
           {86, 86});
        // The views are added in reading order, so an index in the list is also the cell's place
        // on the page.
        grid.slotViews.push_back(&cell);
    }
    window.PlayerInventoryGrid = &grid;
    window.PreviousPageButton = &builder.Button(side, NavigationButtonTemplateName, "Previous Page", "<", {0.5f, 1}, {-110, -290}, {64, 52});
    window.NextPageButton = &builder.Button(side, NavigationButtonTemplateName, "Next Page", ">", {0.5f, 1}, {110, -290}, {64, 52});
    window.PageText = &Label(side, "Page", "1 / 1", Theme::UiTextVariant::Number);
    At(window.PageText->GetGameObject(), {0.5f, 1}, {0, -290}, {120, 40});
    At(Label(side, "Hint", "Перетащи останки на линию и нажми «Запустить»", Theme::UiTextVariant::Caption).GetGameObject(),
       {0.5f, 1}, {0, -360}, {380, 60});

    // The machine's output chest: its cells to look at and one button that empties it.
    At(Label(side, "Chest Caption", "СУНДУК", Theme::UiTextVariant::Heading, TextAlignment::Left).GetGameObject(), {0.5f, 1},
       {-100, -414}, {170, 34});
    // The width of 279 is three cells at a spacing of 93. It is a plain number, so raising
    // CellarChestCapacity means widening this area as well.
    GameObject& chestRoot = At(Child(side, "Chest Grid"), {0.5f, 1}, {0, -444}, {279, 92}, {0.5f, 1});
    auto& chestGrid = chestRoot.AddComponent<Runtime::UI::Inventory::InventoryGridPanel>();
    chestGrid.ownerName = "BioRootInventoryWindow chest";
    for (int i = 0; i < CellarChestCapacity; ++i) {
        auto& cell = CreateInventoryCell(scene, templates, chestRoot, "Chest Cell " + std::to_string(i));
        At(cell.GetGameObject(), {0, 1}, {46.0f + static_cast<float>(i) * 93.0f, -46.0f}, {86, 86});
        chestGrid.slotViews.push_back(&cell);
    }
    window.OutputChestGrid = &chestGrid;
    window.TakeChestButton =
        &builder.Button(side, PrimaryButtonTemplateName, "Take Chest", "ЗАБРАТЬ ВСЁ", {0.5f, 1}, {100, -414}, {176, 44});
    // Why the chest stayed full; translated as it is drawn, hidden until there is something to say.
    window.FeedbackText = &Label(side, "Feedback", "", Theme::UiTextVariant::Caption);
    At(window.FeedbackText->GetGameObject(), {0.5f, 1}, {0, -538}, {390, 22});
    // Hidden before the window is registered, so the empty line is already out of sight at the
    // first opening.
    window.FeedbackText->GetGameObject().SetActive(false);

    // Registering initialises it closed: the machine opens it.
    controller.Register(&window);
    // By now the window's buttons, texts and grids are all assigned. Registration comes after them
    // because it initialises the window, so a new control has to be wired above that call.
    return window;
}

} // namespace Content
