/*
 * Registers the building functions for themed buttons, panels, slots, progress bars and the theme
 * provider. A builder receives a bare root, gives it a rectangle, adds its graphics and child
 * objects, and finally binds them to a theme component along with a variant or state. Small
 * helpers make the stretched children, borders and labels the builders share. Nothing is built at
 * registration: the lambdas run when a template is copied.
 */
#include "Content/Templates/UiControlTemplates.h"

#include "Content/Scenes/GameplayScene.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Shadow.h"
#include "Engine/UI/Layout/LayoutElement.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiMetricsThemeComponent.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"

namespace Content {

namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
using Runtime::UI::Common::UiInnerBorderGraphic;
using namespace Runtime::UI::Theme;

// Template roots start as plain objects; controls need their rectangle.
RectTransform& Rect(GameObject& go) {
    // Reuses a rectangle that is already there, so calling this repeatedly on one object, as
    // Stretched does, never adds a second one.
    if (auto* rect = go.GetComponent<RectTransform>()) return *rect;
    return go.AddComponent<RectTransform>();
}

// With both offsets at zero the child's edges lie exactly on its anchors, so it resizes with the
// parent. The default anchors cover the whole parent.
GameObject& Stretched(GameObject& parent, const std::string& name, glm::vec2 min = {0, 0}, glm::vec2 max = {1, 1}) {
    GameObject& go = UiFactory::CreateUiObject(name, parent);
    Rect(go).SetAnchors(min, max);
    Rect(go).SetOffsetMin({0, 0});
    Rect(go).SetOffsetMax({0, 0});
    return go;
}

// The inner border sits a few units in, so a frame it draws (the gold look, a theme
// without artwork) stays inside the rounded corners of the artwork.
UiInnerBorderGraphic& AddBorder(GameObject& parent, float inset = 5.0f) {
    GameObject& go = Stretched(parent, "Border");
    // The minimum corner moves by plus inset and the maximum by minus inset, so both go inwards: 5
    // units on a 240 by 56 button leave a 230 by 46 border.
    Rect(go).SetOffsetMin({inset, inset});
    Rect(go).SetOffsetMax({-inset, -inset});
    return go.AddComponent<UiInnerBorderGraphic>();
}

// The label ignores raycasts so that the pointer reaches the control behind it. The theme
// component is bound to the label with the variant, so text styling goes through the theme and not
// through values set here.
Engine::UI::TextLabel& AddLabel(GameObject& parent, const std::string& text, UiTextVariant variant) {
    GameObject& go = Stretched(parent, "Label");
    auto& label = go.AddComponent<Engine::UI::TextLabel>();
    label.SetText(text);
    label.SetAlignment(Engine::UI::TextAlignment::Center);
    label.SetEnableWordWrapping(false);
    label.SetRaycastTarget(false);
    go.AddComponent<UiTextThemeComponent>().Bind(&label, variant);
    return label;
}

// The background is made first because it serves both as the button's target graphic and as the
// surface the theme is bound to. The default size suits captions; the close and navigation
// templates pass a 56 by 56 square instead.
void Button(GameObject& root, UiButtonVariant variant, const std::string& text, glm::vec2 size = {240, 56}) {
    Rect(root).SetSizeDelta(size);
    auto& background = root.AddComponent<Engine::UI::Image>();
    auto& button = root.AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&background);
    UiInnerBorderGraphic& border = AddBorder(root);
    Engine::UI::TextLabel& label = AddLabel(root, text, UiTextVariant::Label);
    root.AddComponent<Engine::UI::LayoutElement>();
    root.AddComponent<UiMetricsThemeComponent>().SetTarget(UiMetricsTarget::Button);
    // Bound last, since it needs pointers to the button, background, border and label made above.
    root.AddComponent<UiButtonThemeComponent>().Bind(&button, &background, &border, &label, variant);
}

// Children that a window adds to the panel root come under its vertical layout, 12 units apart.
// The border is a child of the same root.
void Panel(GameObject& root, UiPanelVariant variant) {
    Rect(root).SetSizeDelta({480, 320});
    auto& background = root.AddComponent<Engine::UI::Image>();
    UiInnerBorderGraphic& border = AddBorder(root);
    auto& layout = root.AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout.SetSpacing(12);
    root.AddComponent<UiMetricsThemeComponent>().SetTarget(UiMetricsTarget::Panel);
    root.AddComponent<UiPanelThemeComponent>().Bind(&background, &border, variant);
}

void Slot(GameObject& root) {
    Rect(root).SetSizeDelta({96, 96});
    auto& background = root.AddComponent<Engine::UI::Image>();
    // The anchors leave a 14% margin on each side, so in a 96 unit slot the icon gets about 69 by
    // 69 units.
    GameObject& iconObject = Stretched(root, "Icon", {0.14f, 0.14f}, {0.86f, 0.86f});
    auto& icon = iconObject.AddComponent<Engine::UI::Image>();
    // Keeps item art that is not square from being stretched to the square icon area.
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    iconObject.SetActive(false); // shown when the slot holds an item
    UiInnerBorderGraphic& border = AddBorder(root);
    // The count takes the lower right corner, about 42 by 29 units of a 96 unit slot, and overlaps
    // the icon there.
    GameObject& count = Stretched(root, "Count", {0.5f, 0.04f}, {0.94f, 0.34f});
    auto& countLabel = count.AddComponent<Engine::UI::TextLabel>();
    countLabel.SetAlignment(Engine::UI::TextAlignment::BottomRight);
    countLabel.SetEnableWordWrapping(false);
    countLabel.SetRaycastTarget(false);
    count.AddComponent<UiTextThemeComponent>().Bind(&countLabel, UiTextVariant::Number);
    // The theme gets the background, icon and border but not the count label, which has its own
    // text theme component.
    root.AddComponent<UiSlotThemeComponent>().Bind(&background, &icon, &border, UiSlotState::Normal);
}

void Bar(GameObject& root) {
    Rect(root).SetSizeDelta({320, 20});
    auto& track = root.AddComponent<Engine::UI::Image>();
    // Both horizontal anchors are 0, so a new bar is empty. Moving the right anchor to 0.25 would
    // fill a quarter of the track at any bar width.
    auto& fill = Stretched(root, "Fill", {0, 0}, {0, 1}).AddComponent<Engine::UI::Image>();
    fill.SetRaycastTarget(false);
    UiInnerBorderGraphic& border = AddBorder(root);
    GameObject& labelObject = Stretched(root, "Label");
    auto& label = labelObject.AddComponent<Engine::UI::TextLabel>();
    label.SetAlignment(Engine::UI::TextAlignment::Center);
    label.SetEnableWordWrapping(false);
    label.SetRaycastTarget(false);
    labelObject.AddComponent<UiTextThemeComponent>().Bind(&label, UiTextVariant::Label);
    // The percentage crosses both the fill and the track: a dark drop keeps it readable on either.
    auto& shade = labelObject.AddComponent<Engine::UI::Shadow>();
    shade.SetEffectColor({0.02f, 0.05f, 0.09f, 0.9f});
    // Offsets the shadow 1.5 units to the right and 1.5 down, y pointing up in this layout.
    shade.SetEffectDistance({1.5f, -1.5f});
    root.AddComponent<Engine::UI::LayoutElement>();
    root.AddComponent<UiMetricsThemeComponent>().SetTarget(UiMetricsTarget::ProgressBar);
    root.AddComponent<UiProgressBarThemeComponent>().Bind(&track, &fill, &border, &label, UiProgressBarVariant::Default);
}

} // namespace

// Gives other templates the slot builder, which is otherwise private to the unnamed namespace. It
// adds components to the root it is given, so call it once per root.
void BuildInventorySlot(GameObject& root) { Slot(root); }

void RegisterUiControlTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources) {
    templates.Register(PrimaryButtonTemplateName, [](GameObject& root) { Button(root, UiButtonVariant::Primary, ""); });
    templates.Register(SecondaryButtonTemplateName,
                       [](GameObject& root) { Button(root, UiButtonVariant::Secondary, ""); });
    templates.Register(PurchaseButtonTemplateName, [](GameObject& root) { Button(root, UiButtonVariant::Purchase, ""); });
    templates.Register(DangerButtonTemplateName, [](GameObject& root) { Button(root, UiButtonVariant::Danger, ""); });
    templates.Register(CloseButtonTemplateName,
                       [](GameObject& root) { Button(root, UiButtonVariant::Close, "×", {56, 56}); });
    // A generic secondary button; its label or name makes it the arrow it shows.
    templates.Register(NavigationButtonTemplateName,
                       [](GameObject& root) { Button(root, UiButtonVariant::Secondary, "›", {56, 56}); });
    templates.Register(PrimaryPanelTemplateName, [](GameObject& root) { Panel(root, UiPanelVariant::Primary); });
    templates.Register(SecondaryPanelTemplateName, [](GameObject& root) { Panel(root, UiPanelVariant::Secondary); });
    templates.Register(InventorySlotTemplateName, [](GameObject& root) { Slot(root); });
    templates.Register(ProgressBarTemplateName, [](GameObject& root) { Bar(root); });
    // The lambda keeps a reference to the resources and loads the theme when a copy is built, so
    // the resources must outlive the template.
    templates.Register(ThemeProviderTemplateName, [&resources](GameObject& root) {
        auto& provider = root.AddComponent<UiThemeProvider>();
        try {
            provider.SetTheme(resources.Load<UiThemeConfig>(GameUiThemeName));
        } catch (const std::exception& error) {
            // A failed load is logged and goes no further: the copy still has its provider, but no
            // theme was set on it.
            Engine::Log::Exception(error, "The theme provider template");
        }
    });
}

} // namespace Content
