/*
 * Creates the settings view as a tree of named objects under the window, keeping no state between
 * calls. Small helpers each make an object, place its rectangle, add its components and, for most
 * controls, bind a theme component; Build calls them from top to bottom of the window. Graphics
 * and borders have to exist before the theme component that binds them. The object names matter
 * beyond this code, because the layout run at the end of Build finds children by them.
 */
#include "Runtime/UI/Windows/SettingsWindowViewBuilder.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Localization/LanguageSelector.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Theme/UiSliderThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/SettingsWindowLayout.h"

namespace Runtime::UI::Windows {
namespace {

using Engine::UI::FontStyles;
using Engine::UI::RectTransform;
using Theme::FlatNavyUiTheme;

// Dereferences without a check, so the object must already carry a RectTransform.
RectTransform& RectOf(Engine::GameObject& object) { return *object.GetComponent<RectTransform>(); }

// The four numbers are insets from the parent's edges, positive inwards. Right and top are negated
// because the maximum offset is measured from the parent's top right corner: insets 10, 4, 10, 4
// in a 190 x 44 button leave 170 x 36.
void StretchIn(RectTransform& rect, float left, float bottom, float right, float top) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({left, bottom});
    rect.SetOffsetMax({-right, -top});
}

// A band across the full width between two fractions of the height.
void Band(RectTransform& rect, float from, float to) {
    // With zero offsets the edges lie exactly on the anchors, so the band scales with its parent:
    // 0.35 to 0.65 of a height of 34 is about 10 units.
    rect.SetAnchors({0, from}, {1, to});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

// Each limit is inclusive and the largest is tested first, so 30 gives Title, 18 gives Body and 16
// gives Caption.
Theme::UiTextVariant VariantForSize(float fontSize) {
    if (fontSize >= 28) return Theme::UiTextVariant::Title;
    if (fontSize >= 22) return Theme::UiTextVariant::Heading;
    if (fontSize >= 17) return Theme::UiTextVariant::Body;
    return Theme::UiTextVariant::Caption;
}

// Finds the child that AddInnerBorder creates, by its name "Border". Call it after AddInnerBorder,
// or it returns null and the theme component is bound without a border.
Common::UiInnerBorderGraphic* BorderOf(Engine::GameObject& object) {
    Engine::Transform* border = object.GetTransform().Find("Border");
    return border ? border->GetGameObject().GetComponent<Common::UiInnerBorderGraphic>() : nullptr;
}

} // namespace

// The parent's layer is copied at creation, so the window's layer passes down to every object
// built below it.
Engine::GameObject& SettingsWindowViewBuilder::CreateUiObject(const std::string& name, Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::UI::UiFactory::CreateUiObject(name, parent);
    object.SetLayer(parent.Layer());
    return object;
}

void SettingsWindowViewBuilder::SetTopAnchoredRect(RectTransform& rect, glm::vec2 position, glm::vec2 size,
                                                   bool anchorRight) {
    // Pivot and anchors share one corner, so the position is the offset between the parent's
    // corner and the same corner of the rectangle, and the size delta is the real size. Y points
    // up, so moving down takes a negative y. With anchorRight, {-24, -24} puts the right edge 24
    // inside the parent's right edge and the top 24 below its top.
    const glm::vec2 corner = anchorRight ? glm::vec2{1, 1} : glm::vec2{0, 1};
    rect.SetPivot(corner);
    rect.SetAnchors(corner, corner);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
}

Engine::UI::TextAlignment SettingsWindowViewBuilder::ConvertAlignment(Alignment alignment) {
    using Engine::UI::TextAlignment;
    switch (alignment) {
    case Alignment::UpperLeft: return TextAlignment::TopLeft;
    case Alignment::UpperCenter: return TextAlignment::Top;
    case Alignment::UpperRight: return TextAlignment::TopRight;
    case Alignment::LowerLeft: return TextAlignment::BottomLeft;
    case Alignment::LowerCenter: return TextAlignment::Bottom;
    case Alignment::LowerRight: return TextAlignment::BottomRight;
    case Alignment::MiddleLeft: return TextAlignment::MidlineLeft;
    case Alignment::MiddleRight: return TextAlignment::MidlineRight;
    // MiddleCenter has no case of its own and arrives here.
    default: return TextAlignment::Center;
    }
}

FontStyles SettingsWindowViewBuilder::ConvertFontStyle(FontStyles style) {
    // Only bold, italic and the two together pass. The comparison is exact, so bold combined with
    // another flag loses its bold as well and becomes Normal.
    if (style == FontStyles::Bold || style == FontStyles::Italic || style == (FontStyles::Bold | FontStyles::Italic))
        return style;
    return FontStyles::Normal;
}

// The label is anchored to the parent's top left corner. Callers that need it on the right or
// stretched place its rectangle again afterwards, as CreateButton and CreateVolumeRow do.
Engine::UI::TextLabel& SettingsWindowViewBuilder::CreateText(const std::string& name, Engine::GameObject& parent,
                                                             const std::string& value, float fontSize,
                                                             FontStyles fontStyle, Alignment alignment,
                                                             glm::vec2 anchoredPosition, glm::vec2 size,
                                                             Engine::UI::Color color) {
    Engine::GameObject& object = CreateUiObject(name, parent);
    SetTopAnchoredRect(RectOf(object), anchoredPosition, size, false);
    auto& label = object.AddComponent<Engine::UI::TextLabel>();
    label.SetText(value);
    object.AddComponent<Localization::LocalizedText>();
    label.SetFontSize(fontSize);
    label.SetFontStyle(ConvertFontStyle(fontStyle));
    label.SetAlignment(ConvertAlignment(alignment));
    // Only alpha is tested, so a fully transparent colour cannot be requested here, while opaque
    // black is taken as given.
    label.SetColor(color.a > 0 ? color : FlatNavyUiTheme::Text());
    // Long text first breaks into lines within the width and is then cut, so a longer translation
    // does not run over its neighbours.
    label.SetEnableWordWrapping(true);
    label.SetOverflowMode(Engine::UI::TextOverflow::Truncate);
    // The theme variant follows from the font size, so changing a size across a limit in
    // VariantForSize also changes the text's theme style.
    object.AddComponent<Theme::UiTextThemeComponent>().Bind(&label, VariantForSize(fontSize));
    return label;
}

Engine::UI::Image& SettingsWindowViewBuilder::CreateImage(const std::string& name, Engine::GameObject& parent,
                                                          Engine::UI::Color color) {
    auto& image = CreateUiObject(name, parent).AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    return image;
}

// Each call adds another child named "Border", so call it once for each target.
void SettingsWindowViewBuilder::AddInnerBorder(Engine::GameObject& target, Engine::UI::Color color, float thickness) {
    Engine::GameObject& object = CreateUiObject("Border", target);
    StretchIn(RectOf(object), 0, 0, 0, 0);
    // Last place draws the border over the children present now; those created later, such as a
    // button's label, still come after it.
    object.GetTransform().SetAsLastSibling();
    auto& border = object.AddComponent<Common::UiInnerBorderGraphic>();
    // The border covers the whole target, so it must let the pointer through to the graphic
    // beneath.
    border.SetRaycastTarget(false);
    border.SetStyle(color, thickness);
}

Engine::UI::Button& SettingsWindowViewBuilder::CreateButton(const std::string& name, Engine::GameObject& parent,
                                                            const std::string& label, glm::vec2 anchoredPosition,
                                                            glm::vec2 size, Alignment alignment, bool anchorRight,
                                                            bool danger) {
    // The parts are made in the order they depend on each other: the image before the button that
    // targets it, then the border and the label, and last the theme component that binds them all.
    Engine::GameObject& object = CreateUiObject(name, parent);
    SetTopAnchoredRect(RectOf(object), anchoredPosition, size, anchorRight);
    auto& image = object.AddComponent<Engine::UI::Image>();
    image.SetColor(danger ? FlatNavyUiTheme::Danger() : FlatNavyUiTheme::Surface());
    auto& button = object.AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    AddInnerBorder(object, danger ? FlatNavyUiTheme::DangerHover() : FlatNavyUiTheme::Border(), 1);
    // The zero position and size are only fillers, since the next line stretches the label over
    // the button with a small margin.
    auto& text = CreateText("Label", object, label, 18, FontStyles::Bold, alignment, {0, 0}, {0, 0});
    StretchIn(RectOf(text.GetGameObject()), 10, 4, 10, 4);
    // BorderOf looks the border up by name, so this has to stay after AddInnerBorder. The danger
    // flag must agree in three places: the fill, the border colour and this variant.
    object.AddComponent<Theme::UiButtonThemeComponent>().Bind(
        &button, &image, BorderOf(object), &text, danger ? Theme::UiButtonVariant::Danger : Theme::UiButtonVariant::Secondary);
    return button;
}

Engine::UI::Slider& SettingsWindowViewBuilder::CreateSlider(const std::string& name, Engine::GameObject& parent,
                                                            glm::vec2 anchoredPosition, glm::vec2 size, float minimum,
                                                            float maximum) {
    // Builds the slider from a background, a fill and a handle, then links them to the control. No
    // starting value is set here, only the range; the caller has to supply one.
    Engine::GameObject& object = CreateUiObject(name, parent);
    SetTopAnchoredRect(RectOf(object), anchoredPosition, size, false);
    auto& slider = object.AddComponent<Engine::UI::Slider>();
    slider.SetMinValue(minimum);
    slider.SetMaxValue(maximum);

    // Siblings draw in order of creation, so the background comes first, the fill over it and the
    // handle on top.
    auto& background = CreateImage("Background", object, FlatNavyUiTheme::DisabledSurface());
    Band(RectOf(background.GetGameObject()), 0.35f, 0.65f);
    Engine::GameObject& fillArea = CreateUiObject("Fill Area", object);
    StretchIn(RectOf(fillArea), 5, 5, 5, 5);
    auto& fill = CreateImage("Fill", fillArea, FlatNavyUiTheme::Accent());
    Band(RectOf(fill.GetGameObject()), 0.35f, 0.65f);
    Engine::GameObject& handleArea = CreateUiObject("Handle Slide Area", object);
    RectTransform& handleAreaRect = RectOf(handleArea);
    // The handle's area is a line at half height, 10 short of each end: 480 long in a slider 500
    // wide. Half of the 18-wide handle is 9, so a handle centred on either end of the line stays
    // inside the slider.
    handleAreaRect.SetAnchors({0, 0.5f}, {1, 0.5f});
    handleAreaRect.SetOffsetMin({10, 0});
    handleAreaRect.SetOffsetMax({-10, 0});
    auto& handle = CreateImage("Handle", handleArea, FlatNavyUiTheme::Text());
    RectTransform& handleRect = RectOf(handle.GetGameObject());
    handleRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    handleRect.SetSizeDelta({18, 30});

    // The slider moves these two rectangles as its value changes, so they can be linked only once
    // both exist.
    slider.SetFillRect(&RectOf(fill.GetGameObject()));
    slider.SetHandleRect(&handleRect);
    slider.SetTargetGraphic(&handle);
    object.AddComponent<Theme::UiSliderThemeComponent>().Bind(&slider, &background, &fill, &handle);
    return slider;
}

Engine::UI::Toggle& SettingsWindowViewBuilder::CreateToggle(const std::string& name, Engine::GameObject& parent,
                                                            const std::string& label, glm::vec2 anchoredPosition,
                                                            glm::vec2 size) {
    // Builds a box with a checkmark inside and a label to its right. Only the label gets a theme
    // component; the box and checkmark take their theme colours once, here.
    Engine::GameObject& object = CreateUiObject(name, parent);
    SetTopAnchoredRect(RectOf(object), anchoredPosition, size, false);
    auto& toggle = object.AddComponent<Engine::UI::Toggle>();
    auto& background = CreateImage("Background", object, FlatNavyUiTheme::Surface());
    RectTransform& backgroundRect = RectOf(background.GetGameObject());
    // The left middle is both anchor and pivot, so the 38 x 38 box stays vertically centred
    // whatever the toggle's height.
    backgroundRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    backgroundRect.SetPivot({0, 0.5f});
    backgroundRect.SetAnchoredPosition({0, 0});
    backgroundRect.SetSizeDelta({38, 38});
    AddInnerBorder(background.GetGameObject(), FlatNavyUiTheme::Border(), 1);
    auto& check = CreateImage("Checkmark", background.GetGameObject(), FlatNavyUiTheme::Success());
    // An inset of 7 on each side leaves a 24 x 24 checkmark in the box.
    StretchIn(RectOf(check.GetGameObject()), 7, 7, 7, 7);
    auto& text = CreateText("Label", object, label, 18, FontStyles::Bold, Alignment::MiddleLeft, {0, 0}, {0, 0});
    // The text starts at 54, which leaves a gap of 16 after the 38-wide box.
    StretchIn(RectOf(text.GetGameObject()), 54, 0, 0, 0);
    toggle.SetTargetGraphic(&background);
    toggle.SetCheckGraphic(&check);
    return toggle;
}

Engine::UI::Slider& SettingsWindowViewBuilder::CreateVolumeRow(Engine::GameObject& root, const std::string& id,
                                                               const std::string& label, float y,
                                                               Engine::UI::TextLabel*& value) {
    // y is a positive distance down from the window's top and is negated here. With y = 190 the
    // label and value sit at -190 and the slider at -220. The value label is returned through the
    // reference parameter, overwriting what the caller had there.
    CreateText(id + "Label", root, label, 18, FontStyles::Bold, Alignment::MiddleLeft, {36, -y}, {420, 28});
    auto& slider = CreateSlider(id + "VolumeSlider", root, {36, -y - 30}, {500, 34}, 0, 1);
    value = &CreateText(id + "VolumeValue", root, "100%", 18, FontStyles::Bold, Alignment::MiddleRight, {-36, -y},
                        {100, 28});
    // CreateText anchored the value on the left, where -36 would start it outside the window;
    // anchoring it again on the right makes -36 a margin.
    SetTopAnchoredRect(RectOf(value->GetGameObject()), {-36, -y}, {100, 28}, true);
    return slider;
}

SettingsWindowViewBindings SettingsWindowViewBuilder::Build(RectTransform& windowTransform) {
    // Meant to run once for a window: an existing Image and panel theme are reused, but the
    // children are created anew on each run.
    Engine::GameObject& root = windowTransform.GetGameObject();
    windowTransform.SetPivot({0.5f, 0.5f});
    windowTransform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    windowTransform.SetSizeDelta({680, 720});
    windowTransform.SetAnchoredPosition({0, 0});
    auto* panel = root.GetComponent<Engine::UI::Image>();
    if (!panel) panel = &root.AddComponent<Engine::UI::Image>();
    panel->SetColor(FlatNavyUiTheme::Panel());
    // The border is made before the controls, so they draw over it, and before the panel theme
    // below, which looks it up.
    AddInnerBorder(root, FlatNavyUiTheme::Border(), 2);
    auto* panelTheme = root.GetComponent<Theme::UiPanelThemeComponent>();
    if (!panelTheme) panelTheme = &root.AddComponent<Theme::UiPanelThemeComponent>();
    panelTheme->Bind(panel, BorderOf(root), Theme::UiPanelVariant::Primary);

    // Positions given here are replaced by the layout at the end.
    CreateText("Title", root, "НАСТРОЙКИ", 30, FontStyles::Bold, Alignment::MiddleLeft, {36, -24}, {460, 44});
    CreateText("Hint", root, "Изменения сохраняются автоматически", 16, FontStyles::Normal, Alignment::MiddleLeft,
               {36, -68}, {560, 24}, FlatNavyUiTheme::TextMuted());
    auto& headerClose =
        CreateButton("CloseButton", root, "X", {-24, -24}, {48, 48}, Alignment::MiddleCenter, true, true);
    // The master row is written out because its names break the pattern of CreateVolumeRow, which
    // would give "MasterLabel" and "MasterVolumeValue" instead of "VolumeLabel" and "VolumeValue".
    CreateText("VolumeLabel", root, "ОБЩАЯ ГРОМКОСТЬ", 18, FontStyles::Bold, Alignment::MiddleLeft, {36, -110},
               {420, 28});
    auto& master = CreateSlider("MasterVolumeSlider", root, {36, -140}, {500, 34}, 0, 1);
    auto& masterValue = CreateText("VolumeValue", root, "100%", 18, FontStyles::Bold, Alignment::MiddleRight,
                                   {-36, -110}, {100, 28});
    SetTopAnchoredRect(RectOf(masterValue.GetGameObject()), {-36, -110}, {100, 28}, true);
    // These start as null and are filled by the three calls below, so they must not be used before
    // them.
    Engine::UI::TextLabel* effectsValue = nullptr;
    Engine::UI::TextLabel* ambienceValue = nullptr;
    Engine::UI::TextLabel* musicValue = nullptr;
    auto& effects = CreateVolumeRow(root, "Effects", "ЭФФЕКТЫ", 190, effectsValue);
    auto& ambience = CreateVolumeRow(root, "Ambience", "АТМОСФЕРА", 260, ambienceValue);
    auto& music = CreateVolumeRow(root, "Music", "МУЗЫКА", 330, musicValue);
    auto& mute = CreateToggle("MuteToggle", root, "ВЫКЛЮЧИТЬ ЗВУК", {36, -400}, {420, 40});
    CreateText("SensitivityLabel", root, "ЧУВСТВИТЕЛЬНОСТЬ", 18, FontStyles::Bold, Alignment::MiddleLeft,
               {36, -450}, {420, 28});
    // The range starts at 0.25, so the slider cannot bring sensitivity down to zero. The "1.00"
    // beside it is only starting text and does not set the slider.
    auto& sensitivity = CreateSlider("SensitivitySlider", root, {36, -480}, {500, 34}, 0.25f, 3.0f);
    auto& sensitivityValue = CreateText("SensitivityValue", root, "1.00", 18, FontStyles::Bold,
                                        Alignment::MiddleRight, {-36, -450}, {100, 28});
    SetTopAnchoredRect(RectOf(sensitivityValue.GetGameObject()), {-36, -450}, {100, 28}, true);
    CreateText("QualityLabel", root, "КАЧЕСТВО ГРАФИКИ", 18, FontStyles::Bold, Alignment::MiddleLeft, {36, -530},
               {420, 28});
    // Three buttons 190 wide with gaps of 19 fill the width between the margins: they start at 36,
    // 245 and 454, and the last ends at 644, which is 680 less 36.
    auto& low = CreateButton("LowQualityButton", root, "НИЗКОЕ", {36, -560}, {190, 44}, Alignment::MiddleCenter,
                             false, false);
    auto& medium = CreateButton("MediumQualityButton", root, "СРЕДНЕЕ", {245, -560}, {190, 44},
                                Alignment::MiddleCenter, false, false);
    auto& high = CreateButton("HighQualityButton", root, "ВЫСОКОЕ", {454, -560}, {190, 44},
                              Alignment::MiddleCenter, false, false);

    // The language buttons have their own parent, so their positions count from the row's corner.
    // Their object names match SettingsWindowLayout::LanguageButtons; rename them in both places.
    // Four buttons of 146 and three gaps of 8 make up the row's 608.
    Engine::GameObject& row = CreateUiObject("LanguageRow", root);
    SetTopAnchoredRect(RectOf(row), {36, -612}, {608, 80}, false);
    CreateText("LanguageLabel", row, "ЯЗЫК", 18, FontStyles::Bold, Alignment::MiddleLeft, {0, 0}, {608, 28});
    // Each language in its own name, whatever the current language.
    auto& automatic = CreateButton("Automatic", row, "Авто", {0, -32}, {146, 44}, Alignment::MiddleCenter, false, false);
    // The English, Russian and Chinese buttons are handled together in the loop below; the
    // automatic one stays out of it, because its label is an ordinary word that is translated.
    auto& english = CreateButton("English", row, "English", {154, -32}, {146, 44}, Alignment::MiddleCenter, false, false);
    auto& russian = CreateButton("Russian", row, "Русский", {308, -32}, {146, 44}, Alignment::MiddleCenter, false, false);
    auto& chinese = CreateButton("Chinese", row, "简体中文", {462, -32}, {146, 44}, Alignment::MiddleCenter, false, false);
    // A language's own name is never translated, so it asks the catalogue for nothing.
    for (Engine::UI::Button* own : {&english, &russian, &chinese}) {
        // The LocalizedText sits on the button's "Label" child, not on the button itself, hence
        // the search through the children.
        for (auto* text : own->GetGameObject().GetComponentsInChildren<Localization::LocalizedText>(true)) {
            text->SetEnabled(false);
        }
    }
    // All four arguments have the same type, so a wrong order would compile and attach languages
    // to the wrong buttons.
    row.AddComponent<Localization::LanguageSelector>().Configure(&automatic, &english, &russian, &chinese);

    // Reset is anchored on the left and back on the right. In a width of 680 they span 36 to 326
    // and 354 to 644, leaving 28 between them.
    auto& reset = CreateButton("ResetButton", root, "СБРОСИТЬ", {36, -660}, {290, 48}, Alignment::MiddleCenter,
                               false, false);
    auto& back = CreateButton("BackButton", root, "Вернуться в игру", {-36, -660}, {290, 48},
                              Alignment::MiddleCenter, true, false);

    // The header button is hidden but still returned, so its binding is not null.
    headerClose.GetGameObject().SetActive(false);
    // Has to come after every child is created, because the layout skips names it cannot find and
    // would leave a later child at its provisional place.
    SettingsWindowLayout::Apply(windowTransform, false, false, false);
    // The arguments follow the constructor's order, with mute third and the three extra volume
    // pairs at the end.
    return SettingsWindowViewBindings(&master, &masterValue, &mute, &sensitivity, &sensitivityValue, &low, &medium,
                                      &high, &reset, &headerClose, &back, &effects, effectsValue, &ambience,
                                      ambienceValue, &music, musicValue);
}

} // namespace Runtime::UI::Windows
