/*
 * Assembles the gameplay HUD in code: panels, labels and bars are instantiated from control
 * templates, put at fixed offsets from the safe area's edges, and wired by pointer into the
 * components that drive them. BuildGameplayHud makes the safe area and runs one HudBuilder method
 * per part of the screen. The usual path is to create a root, place it, add its children, then
 * hand their addresses to a panel component or to MainWindow. The wave panel, hotbar, toast, door
 * health and touch buttons start hidden, and showing them is left to whoever received the
 * pointers.
 */
#include "Content/Scenes/GameplayHud.h"
#include "Content/Scenes/UiLayout.h"

#include <stdexcept>
#include <string>

#include "Content/Scenes/GameplayScene.h"
#include "Content/Templates/InventoryCell.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Core/Log.h"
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
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Mobile/WorldTapPassThroughArea.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Notifications/GameplayNotificationView.h"
#include "Runtime/UI/Panels/HotbarPanel.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"
#include "Runtime/UI/Panels/TimeOfDayHud.h"
#include "Runtime/UI/Panels/WaveProgressPanel.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/HudSafeArea.h"
#include "Runtime/UI/Windows/InventoryHudReveal.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
namespace Theme = Runtime::UI::Theme;
namespace Panels = Runtime::UI::Panels;

// Resource key of the quest step that Hotbar loads for the reveal. If it can't be loaded, the
// error is logged and takePlantsStep is left as it was.
inline constexpr const char* TakePlantsStepName = "Quests/Day1Tutorial/03_TakePlants";

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;

// Anchored and pivoted at one point of the parent (0..1), offset in design units.
GameObject& Place(GameObject& go, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size) {
    // Both anchors are the same point, so the parent's size adds nothing and the size delta is the
    // real size. Offsets grow right and up: anchor and pivot {1, 1} with offset {-24, -24} put the
    // object's top right corner 24 units inside the parent's.
    RectTransform& rect = Rect(go);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return go;
}

Engine::UI::TextLabel& Label(GameObject& parent, const std::string& name, const std::string& text,
                             Theme::UiTextVariant variant, Engine::UI::TextAlignment alignment) {
    // Single-line: these labels sit in fixed boxes.
    return UiLayout::Label(parent, name, text, variant, alignment, false);
}

// Holds the scene and the template library by reference, so both must outlive it; BuildGameplayHud
// keeps it on the stack for one call. Panel, Bar and Button all go through FromTemplate and then
// adjust the instance.
class HudBuilder {
public:
    HudBuilder(Engine::Scene& scene, const Engine::TemplateLibrary& templates) : scene_(scene), templates_(templates) {}

    // The lookup comes before anything is created, so an unregistered name throws without adding
    // an object. The instance is parented on creation, and callers place it afterwards.
    GameObject& FromTemplate(const char* name, GameObject& parent, const std::string& objectName) {
        const Engine::Template* found = templates_.Find(name);
        if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
        GameObject& go = found->Instantiate(scene_, &parent.GetTransform());
        go.SetName(objectName);
        return go;
    }

    // A panel background from the theme, laid out by hand.
    GameObject& Panel(GameObject& parent, const std::string& name) {
        GameObject& go = FromTemplate(SecondaryPanelTemplateName, parent, name);
        // An enabled layout group would arrange the children itself and override the offsets given
        // through Place.
        if (auto* layout = go.GetComponent<Engine::UI::VerticalLayoutGroup>()) layout->SetEnabled(false);
        return go;
    }

    // A themed bar whose fill a HUD element drives; its own percentage stays hidden.
    GameObject& Bar(GameObject& parent, const std::string& name) {
        GameObject& go = FromTemplate(ProgressBarTemplateName, parent, name);
        // The percentage is switched off in the theme component and the label object is
        // deactivated as well. The panels show their numbers in labels of their own, such as
        // Progress in Quest and Value in DoorHealth.
        auto* bar = go.GetComponent<Theme::UiProgressBarThemeComponent>();
        if (bar) bar->SetShowPercentage(false);
        if (auto* label = go.GetTransform().Find("Label")) label->GetGameObject().SetActive(false);
        return go;
    }

    // Gives null when the bar has no child named Fill or that child has no Image; the panel's
    // progressFill is then null too.
    Engine::UI::Image* FillOf(GameObject& bar) {
        Engine::Transform* fill = bar.GetTransform().Find("Fill");
        return fill ? fill->GetGameObject().GetComponent<Engine::UI::Image>() : nullptr;
    }

    // The caption is set before LocalizedText is added, so the component is attached to a label
    // that already has its text. A template without a label keeps its look and the text is
    // dropped. The template must have a Button on its root, because the result is a reference.
    Engine::UI::Button& Button(GameObject& parent, const char* templateName, const std::string& name,
                               const std::string& text) {
        GameObject& go = FromTemplate(templateName, parent, name);
        if (auto* label = go.GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText(text);
            label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        return *go.GetComponent<Engine::UI::Button>();
    }

    void Quest(GameObject& area) {
        // Insets clear the panel art's shadow margin and rim, so no text touches the edge.
        GameObject& root = Place(Panel(area, "Quest Panel"), {0, 1}, {0, 1}, {24, -24}, {400, 140});
        root.AddComponent<Engine::UI::CanvasGroup>();
        root.AddComponent<Runtime::UI::Mobile::WorldTapPassThroughArea>();
        auto& title = Label(root, "Title", "", Theme::UiTextVariant::Heading, Engine::UI::TextAlignment::TopLeft);
        Place(title.GetGameObject(), {0.5f, 1}, {0.5f, 1}, {0, -14}, {348, 28});
        auto& description = Label(root, "Description", "", Theme::UiTextVariant::Body, Engine::UI::TextAlignment::TopLeft);
        Place(description.GetGameObject(), {0.5f, 1}, {0.5f, 1}, {0, -44}, {348, 48});
        auto& progress = Label(root, "Progress", "", Theme::UiTextVariant::Number, Engine::UI::TextAlignment::Left);
        // Progress spans 26 to 92 across and the bar 96 to 374, which leaves 26 on the right of
        // the 400 wide panel. Both are centred 107 below the top: 92 + 30 / 2 and 99 + 16 / 2.
        Place(progress.GetGameObject(), {0, 1}, {0, 1}, {26, -92}, {66, 30});
        GameObject& bar = Place(Bar(root, "Bar"), {0, 1}, {0, 1}, {96, -99}, {278, 16});

        auto& panel = root.AddComponent<Panels::QuestProgressPanel>();
        // The paddings repeat the offsets used above and have to change with them: 26 is the side
        // gap, 14 the title's distance from the top, and 18 what remains under the progress text,
        // 140 - 92 - 30.
        panel.horizontalPadding = 26.0f;
        panel.topPadding = 14.0f;
        panel.bottomPadding = 18.0f;
        panel.titleText = &title;
        panel.descriptionText = &description;
        panel.progressText = &progress;
        panel.progressFill = FillOf(bar);
    }

    void Wave(GameObject& area) {
        GameObject& root = Place(Panel(area, "Wave Panel"), {0.5f, 1}, {0.5f, 1}, {0, -20}, {380, 104});
        // Alpha 0 hides the panel while its object stays active. It pairs with ShowOnEnable =
        // false below; changing just one of them gives the panel two different starting states.
        root.AddComponent<Engine::UI::CanvasGroup>().SetAlpha(0.0f);
        root.AddComponent<Runtime::UI::Mobile::WorldTapPassThroughArea>();
        auto& title = Label(root, "Title", "ВОЛНА", Theme::UiTextVariant::Heading, Engine::UI::TextAlignment::Center);
        Place(title.GetGameObject(), {0.5f, 1}, {0.5f, 1}, {0, -8}, {356, 34});
        auto& subtitle = Label(root, "Subtitle", "", Theme::UiTextVariant::Body, Engine::UI::TextAlignment::Center);
        Place(subtitle.GetGameObject(), {0.5f, 1}, {0.5f, 1}, {0, -42}, {356, 26});
        // The pivot is the bar's centre here, so -80 is its middle line and it covers 72 to 88 of
        // the panel's 104 units, just below the subtitle that ends at 68.
        GameObject& bar = Place(Bar(root, "Bar"), {0.5f, 1}, {0.5f, 0.5f}, {0, -80}, {320, 16});

        auto& panel = root.AddComponent<Panels::WaveProgressPanel>();
        panel.ShowOnEnable = false;
        panel.titleText = &title;
        panel.progressText = &subtitle;
        panel.progressFill = FillOf(bar);
    }

    void DoorHealth(GameObject& area, Runtime::UI::Windows::MainWindow& window) {
        // The wave panel ends 20 + 104 = 124 below the top, so 132 leaves a gap of 8. A taller
        // wave panel means moving this one down.
        GameObject& root = Place(Panel(area, "Door Health"), {0.5f, 1}, {0.5f, 1}, {0, -132}, {380, 44});
        root.AddComponent<Runtime::UI::Mobile::WorldTapPassThroughArea>();
        auto& caption = Label(root, "Caption", "Дверь", Theme::UiTextVariant::Label, Engine::UI::TextAlignment::Left);
        Place(caption.GetGameObject(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {86, 30});
        // The bar runs from 112 to 276, and the value's box starts at 380 - 24 - 80 = 276. A wider
        // bar would run under the number.
        GameObject& bar = Place(Bar(root, "Bar"), {0, 0.5f}, {0, 0.5f}, {112, 0}, {164, 16});
        auto& value = Label(root, "Value", "", Theme::UiTextVariant::Number, Engine::UI::TextAlignment::Right);
        Place(value.GetGameObject(), {1, 0.5f}, {1, 0.5f}, {-24, 0}, {80, 30});
        // Unlike the wave panel, this one is switched off as an object, so the window gets the
        // root to turn it on, besides the bar and the text to fill.
        root.SetActive(false);
        window.doorHealthRoot = &root;
        window.doorHealthProgress = bar.GetComponent<Theme::UiProgressBarThemeComponent>();
        window.doorHealthText = &value;
    }

    void Clock(GameObject& area) {
        GameObject& root = Place(Panel(area, "Time Of Day"), {1, 1}, {1, 1}, {-24, -24}, {250, 76});
        root.AddComponent<Runtime::UI::Mobile::WorldTapPassThroughArea>();
        auto& label = Label(root, "Label", "", Theme::UiTextVariant::Label, Engine::UI::TextAlignment::Center);
        Stretch(label.GetGameObject());
        auto& clock = root.AddComponent<Panels::TimeOfDayHud>();
        // The calendar is looked up once, while the HUD is built, so it must already be in the
        // scene. If none is found, Calendar and controller are both null.
        clock.Calendar = scene_.FindFirst<Runtime::Environment::GameCalendar>(true);
        clock.controller = clock.Calendar ? clock.Calendar->TimeOfDay : nullptr;
        clock.label = &label;
        clock.stackedLayout = true;
    }

    GameObject& Hotbar(GameObject& area, Engine::IResources& resources, Runtime::UI::Windows::MainWindow& window) {
        constexpr float cell = 88.0f;
        constexpr float step = 96.0f;
        constexpr float buttonWidth = 160.0f;
        // The last slot needs no gap after it, so step - cell = 8 is taken off before the 16 unit
        // space and the button are added. With eight slots this gives 96 * 8 - 8 + 16 + 160 = 936.
        const float width = step * Panels::HotbarPanel::DefaultSlotViews - (step - cell) + 16.0f + buttonWidth;
        GameObject& root = Place(UiFactory::CreateUiObject("Hotbar", area), {0.5f, 0}, {0.5f, 0}, {0, 20}, {width, step});
        root.AddComponent<Engine::UI::CanvasGroup>().SetAlpha(0.0f);
        auto& panel = root.AddComponent<Panels::HotbarPanel>();
        panel.ShowOnEnable = false; // the reveal decides when the hotbar shows
        for (int i = 0; i < Panels::HotbarPanel::DefaultSlotViews; ++i) {
            auto& view = CreateInventoryCell(scene_, templates_, root, "Slot " + std::to_string(i + 1));
            // Slots are placed by their left edge, one step apart: index 2 starts at 192 and ends
            // at 280, 8 units before the next.
            Place(view.GetGameObject(), {0, 0.5f}, {0, 0.5f}, {step * static_cast<float>(i), 0}, {cell, cell});
            panel.slotViews[static_cast<std::size_t>(i)] = &view;
        }
        auto& button = Button(root, SecondaryButtonTemplateName, "Inventory Button", "Инвентарь");
        Place(button.GetGameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {buttonWidth, 64});
        panel.inventoryButton = &button;
        // The reveal lives on the window's object, not on the hotbar it shows, and reaches the
        // hotbar through the CanvasGroup added above.
        auto& reveal = window.GetGameObject().AddComponent<Runtime::UI::Windows::InventoryHudReveal>();
        reveal.hotbar = root.GetComponent<Engine::UI::CanvasGroup>();
        try {
            // Both loads share one try block. If the quest fails, the step isn't attempted; if
            // only the step fails, the quest stays assigned.
            reveal.tutorial = resources.Load<Infrastructure::Services::Quests::QuestConfig>(Day1TutorialQuestName);
            reveal.takePlantsStep = resources.Load<Infrastructure::Services::Quests::QuestStepConfig>(TakePlantsStepName);
        } catch (const std::exception& error) {
            // Without them the hotbar still appears with the first item.
            Engine::Log::Exception(error, "Loading the hotbar's tutorial step");
        }
        return root;
    }

    void Toast(GameObject& area) {
        // The hotbar's top is at 20 + 96 = 116, so the toast starts 20 above it. The pivot is on
        // the bottom edge, so added height extends upwards, away from the hotbar.
        GameObject& root = Place(Panel(area, "Toast"), {0.5f, 0}, {0.5f, 0}, {0, 136}, {640, 52});
        auto& group = root.AddComponent<Engine::UI::CanvasGroup>();
        group.SetAlpha(0.0f);
        root.AddComponent<Runtime::UI::Mobile::WorldTapPassThroughArea>();
        auto& label = Label(root, "Message", "", Theme::UiTextVariant::Body, Engine::UI::TextAlignment::Center);
        Stretch(label.GetGameObject());
        // Keeps the text off the pill's rim: at 640 by 52 it leaves 592 by 36 for the message.
        label.SetMargin({24, 8, 24, 8});
        auto& toast = root.AddComponent<Runtime::UI::Notifications::GameplayNotificationView>();
        toast.CanvasGroup = &group;
        toast.MessageText = &label;
        // The pill keeps its authored width for short notices, grows with a longer one up to
        // most of the screen's width, then wraps upwards.
        toast.MinimumWidth = 640;
        toast.MaximumWidth = 1100;
        toast.MinimumHeight = 52;
    }

    void TouchButtons(GameObject& area, Runtime::UI::Windows::MainWindow& window) {
        auto& menu = Button(area, SecondaryButtonTemplateName, "Touch Menu", "Меню");
        // The clock ends 24 + 76 = 100 below the top, so the button sits 12 under it with the same
        // right margin.
        Place(menu.GetGameObject(), {1, 1}, {1, 1}, {-24, -112}, {190, 60});
        // The backpack opens from the hotbar's own button, in the touch mode too.
        auto& use = Button(area, PrimaryButtonTemplateName, "Touch Use", "Использовать");
        Place(use.GetGameObject(), {1, 0}, {1, 0}, {-24, 100}, {190, 64});
        use.GetGameObject().SetActive(false);
        window.mobileSettingsButton = &menu;
        window.mobileUseSelectedItemButton = &use;
        // Only the menu button joins this list. The use button is reached through
        // mobileUseSelectedItemButton alone, so switching the list as a group doesn't affect it.
        // Both start inactive.
        window.touchControls = {&menu.GetGameObject()};
        menu.GetGameObject().SetActive(false);
    }

private:
    Engine::Scene& scene_;
    const Engine::TemplateLibrary& templates_;
};

} // namespace

// The window must exist already, because it receives pointers to the door, touch and hotbar reveal
// parts, and the calendar must be in the scene before Clock runs.
void BuildGameplayHud(Engine::Scene& scene, GameObject& hudRoot, Runtime::UI::Windows::MainWindow& window,
                      const Engine::TemplateLibrary& templates, Engine::IResources& resources) {
    HudBuilder builder(scene, templates);
    GameObject& area = Stretch(UiFactory::CreateUiObject("Safe Area", hudRoot));
    // The parts are anchored to this object's edges and not to hudRoot, so a change to its
    // rectangle shifts the whole HUD.
    area.AddComponent<Runtime::UI::Windows::HudSafeArea>();
    builder.Quest(area);
    builder.Wave(area);
    builder.DoorHealth(area, window);
    builder.Clock(area);
    builder.Hotbar(area, resources, window);
    builder.TouchButtons(area, window);
    builder.Toast(area);
}

} // namespace Content
