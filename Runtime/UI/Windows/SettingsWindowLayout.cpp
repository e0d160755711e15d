/*
 * Places the settings window's children by name at fixed design coordinates. Apply is the entry
 * point: a GardenWindowFit on the root selects ApplyGarden, otherwise the plain arrangement is
 * used and scaled into the screen's safe area. Both send their coordinates through Place, which
 * measures from the parent's top left corner and skips children that are absent. The result also
 * depends on whether MainMenuButton is active, so callers must set that before calling Apply.
 * Running it again on the same window reuses the objects already there.
 */
#include "Runtime/UI/Windows/SettingsWindowLayout.h"

#include <algorithm>
#include <string>

#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"

namespace Runtime::UI::Windows {
namespace {

using Engine::UI::RectTransform;

// Plain design rows.
constexpr float PlainPrivacyY = 852.0f;
// Serves as the height of both added rows in the plain arrangement, and so also decides how much
// the window grows.
constexpr float PlainPrivacyHeight = 76.0f;
// The row above ends at 852 + 76 = 928, which leaves a gap of 8.
constexpr float PlainTestY = 936.0f;
// Garden design rows.
constexpr float GardenPrivacyY = 800.0f;
// The row ends at 800 + 60 = 860, below the normal frame edge at 850, which is why ApplyGarden
// lengthens the frame when it is shown.
constexpr float GardenPrivacyHeight = 60.0f;
constexpr float GardenFrameY = 20.0f;
constexpr float GardenFrameHeight = 830.0f;
// Space kept beneath an added row. In the plain arrangement one row therefore costs 76 + 20 = 96
// units of window height.
constexpr float RowMargin = 20.0f;

// Looks only at direct children, active or not, and needs the exact name. If two children share a
// name, the first one is used. Null means no match, and the helpers below turn that into doing
// nothing.
Engine::GameObject* ChildObject(const RectTransform& parent, std::string_view name) {
    for (int i = 0; i < parent.GetTransform().ChildCount(); ++i) {
        Engine::Transform* child = parent.GetTransform().GetChild(i);
        if (child && child->GetGameObject().Name() == name) return &child->GetGameObject();
    }
    return nullptr;
}

void SetChildActive(const RectTransform& parent, std::string_view name, bool active) {
    if (Engine::GameObject* child = ChildObject(parent, name)) child->SetActive(active);
}

// Reads the child's own flag, not its parents', so the answer is right even while the whole window
// is hidden.
bool ChildActive(const RectTransform& parent, std::string_view name) {
    const Engine::GameObject* child = ChildObject(parent, name);
    return child && child->ActiveSelf();
}

// Null both when the child is missing and when it has no RectTransform.
RectTransform* ChildRect(const RectTransform& parent, std::string_view name) {
    Engine::GameObject* child = ChildObject(parent, name);
    return child ? child->GetComponent<RectTransform>() : nullptr;
}

// Child names of one volume row. They are lookup keys, so renaming a scene object without changing
// them leaves that object where it was.
struct VolumeRow {
    const char* Label;
    const char* Slider;
    const char* Value;
};
// The order here is the order on screen, since the index sets the vertical offset in both
// arrangements.
constexpr std::array<VolumeRow, 4> VolumeRows = {{{"VolumeLabel", "MasterVolumeSlider", "VolumeValue"},
                                                  {"EffectsLabel", "EffectsVolumeSlider", "EffectsVolumeValue"},
                                                  {"AmbienceLabel", "AmbienceVolumeSlider", "AmbienceVolumeValue"},
                                                  {"MusicLabel", "MusicVolumeSlider", "MusicVolumeValue"}}};

// A touch anywhere on a slider's rectangle reaches it, through a transparent image.
void MakeSlidersTouchable(RectTransform& root, glm::vec2 handleSize) {
    for (Engine::UI::Slider* slider : root.GetGameObject().GetComponentsInChildren<Engine::UI::Slider>(true)) {
        // An image already on the slider is reused, so applying the layout again does not add
        // another.
        auto* image = slider->GetComponent<Engine::UI::Image>();
        if (!image) image = &slider->GetGameObject().AddComponent<Engine::UI::Image>();
        // Zero alpha hides the image, while the raycast flag below keeps it receiving touches.
        image->SetColor({0, 0, 0, 0});
        image->SetRaycastTarget(true);
        if (RectTransform* handle = slider->HandleRect()) handle->SetSizeDelta(handleSize);
    }
}

// Active flags are written on each call whatever their value, so a row shown by an earlier layout
// disappears once its argument turns false. Hidden rows keep their old position.
void PlaceAdvertRows(RectTransform& root, bool privacy, bool test, float x, float privacyY, float width,
                     float rowHeight, float testY) {
    SetChildActive(root, "AdPreferencesButton", privacy);
    if (privacy) SettingsWindowLayout::Place(root, "AdPreferencesButton", x, privacyY, width, rowHeight);
    SetChildActive(root, "TestAdButton", test);
    SetChildActive(root, "AdDiagnostics", test);
    if (test) {
        SettingsWindowLayout::Place(root, "TestAdButton", x, privacyY, width, rowHeight);
        SettingsWindowLayout::Place(root, "AdDiagnostics", x, testY, width, rowHeight);
    }
}

// The first four numbers place the row in the root; the others are measured inside the row, so
// label and buttons move with it.
void PlaceLanguageRow(RectTransform& root, float x, float y, float width, float height, float labelX,
                      float labelWidth, float labelHeight, float buttonsY, float buttonHeight, float gap) {
    SettingsWindowLayout::Place(root, "LanguageRow", x, y, width, height);
    if (RectTransform* row = ChildRect(root, "LanguageRow")) {
        SettingsWindowLayout::Place(*row, "LanguageLabel", labelX, 0, labelWidth, labelHeight);
        SettingsWindowLayout::PlaceLanguageButtons(*row, width, buttonsY, buttonHeight, gap);
    }
}

} // namespace

// Takes y downwards from the parent's top edge and negates it, because anchored positions grow
// upwards: x 40, y 156 becomes (40, -156). Both anchors sit on the same corner, so the size delta
// is the actual size and does not stretch with the parent. A missing child is ignored.
void SettingsWindowLayout::Place(RectTransform& parent, std::string_view name, float x, float y, float width,
                                 float height) {
    RectTransform* rect = ChildRect(parent, name);
    if (!rect) return;
    // Pivot and anchors come first because they define what the position and size set afterwards
    // are measured from.
    rect->SetPivot({0, 1});
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({width, height});
}

// Shares the row's width equally among the language buttons that exist. With three present in a
// row of 680 and a gap of 16, each is (680 - 32) / 3 = 216 wide, at x 0, 232 and 464, so the last
// one ends exactly at 680.
void SettingsWindowLayout::PlaceLanguageButtons(RectTransform& row, float rowWidth, float y, float height, float gap) {
    int count = 0;
    for (std::string_view name : LanguageButtons) count += ChildObject(row, name) ? 1 : 0;
    // Without this return the width below would be divided by zero.
    if (count == 0) return;
    const float width = (rowWidth - static_cast<float>(count - 1) * gap) / static_cast<float>(count);
    int k = 0;
    for (std::string_view name : LanguageButtons) {
        if (!ChildObject(row, name)) continue;
        Place(row, name, static_cast<float>(k) * (width + gap), y, width, height);
        // Advances only for buttons that exist, so an absent one leaves no hole.
        ++k;
    }
}

void SettingsWindowLayout::StyleCommunity(RectTransform& root) {
    Engine::GameObject* community = ChildObject(root, "CommunityButton");
    if (!community) return;
    // The theme component and borders are switched off and the background made transparent,
    // leaving the icon as the visible part.
    if (auto* theme = community->GetComponent<Theme::UiButtonThemeComponent>()) theme->SetEnabled(false);
    for (auto* border : community->GetComponentsInChildren<Common::UiInnerBorderGraphic>(true)) border->SetEnabled(false);
    if (auto* image = community->GetComponent<Engine::UI::Image>()) {
        image->SetSprite(nullptr);
        image->SetColor({0, 0, 0, 0});
        // The transparent background still takes touches, so the touch area is the whole button
        // and not just the 64 by 64 icon.
        image->SetRaycastTarget(true);
    }
    auto* communityRect = community->GetComponent<RectTransform>();
    RectTransform* icon = communityRect ? ChildRect(*communityRect, "CommunityIcon") : nullptr;
    auto* iconImage = icon ? icon->GetComponent<Engine::UI::Image>() : nullptr;
    if (!iconImage) return;
    icon->SetPivot({0.5f, 0.5f});
    icon->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon->SetAnchoredPosition({0, 0});
    icon->SetSizeDelta({64, 64});
    iconImage->SetPreserveAspect(true);
    iconImage->SetColor({1, 1, 1, 1});
    if (auto* button = community->GetComponent<Engine::UI::Button>()) {
        // State tints would not show on the transparent background, so the icon becomes the
        // graphic they act on.
        button->SetTargetGraphic(iconImage);
        button->SetColors(Engine::UI::ColorBlock::Default());
    }
}

void SettingsWindowLayout::Apply(RectTransform& root, bool privacy, bool test, bool fitToScreen) {
    // Starts hidden in either arrangement; PlaceAdvertRows shows it again when privacy is set.
    SetChildActive(root, "AdPreferencesButton", false);
    StyleCommunity(root);
    if (auto* fit = root.GetComponent<Common::GardenWindowFit>()) {
        ApplyGarden(root, *fit, privacy, test, fitToScreen);
        return;
    }

    // Privacy alone adds 96 units; the test rows add 192, as they need two rows.
    const float extraRows = (privacy || test ? PlainPrivacyHeight + RowMargin : 0.0f) +
                            (test ? PlainPrivacyHeight + RowMargin : 0.0f);
    const float height = Height + extraRows;
    // Resets size, position and scale first, so an earlier fit does not carry over. Without
    // fitting, or without a parent, the window stays centred at scale 1.
    root.SetSizeDelta({Width, height});
    root.SetPivot({0.5f, 0.5f});
    root.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root.SetAnchoredPosition({0, 0});
    root.SetLocalScale({1, 1, 1});

    if (RectTransform* parent = fitToScreen ? root.ParentRect() : nullptr) {
        const glm::vec2 parentSize = parent->Size();
        const Engine::Rect safe = Engine::Screen::SafeArea();
        // The lower limits of 1 keep the divisions and factors below usable when the screen or
        // safe area reports zero.
        const float safeWidth = std::max(safe.Width, 1.0f);
        const float safeHeight = std::max(safe.Height, 1.0f);
        const float screenWidth = static_cast<float>(std::max(Engine::Screen::Width(), 1));
        const float screenHeight = static_cast<float>(std::max(Engine::Screen::Height(), 1));
        // Turns the safe share of the screen into parent units and leaves a small margin. A parent
        // 2000 wide with 90% of the screen safe offers 2000 * 0.9 * 0.94 = 1692 units, which is
        // then divided by the design width.
        const float byWidth = std::max(parentSize.x, 1.0f) * (safeWidth / screenWidth) * 0.94f / Width;
        const float byHeight = std::max(parentSize.y, 1.0f) * (safeHeight / screenHeight) * 0.92f / height;
        // The tighter direction wins, so the window keeps its proportions. The scale stays between
        // 0.1 and 1.25.
        const float scale = std::max(0.1f, std::min({1.25f, byWidth, byHeight}));
        root.SetLocalScale({scale, scale, 1});

        // Stays null for an overlay canvas, which has no camera between screen and canvas; other
        // modes need theirs for the conversion below.
        const Engine::Camera* camera = nullptr;
        if (const auto* canvas = root.GetComponentInParent<Engine::UI::Canvas>()) {
            if (canvas->RootCanvas().GetRenderMode() != Engine::UI::RenderMode::ScreenSpaceOverlay)
                camera = canvas->RootCanvas().WorldCamera();
        }
        glm::vec2 local;
        // Centres the window on the safe area, so a cutout on one side shifts it to the other. If
        // the conversion fails, it keeps the centred position set earlier.
        if (RectTransform::ScreenPointToLocalPointInRectangle(*parent, safe.Center(), camera, local)) {
            // The local point is measured from the parent's pivot, the anchored position from
            // its centre.
            root.SetAnchoredPosition(local - parent->GetRect().Center());
        }
    }

    Place(root, "Title", 40, 26, 1180, 64);
    Place(root, "Hint", 40, 96, 1280, 36);
    Place(root, "CommunityButton", 1400, 20, 88, 88);
    for (std::size_t i = 0; i < VolumeRows.size(); ++i) {
        // Rows are 130 apart: the fourth has its label at 156 + 390 = 546 and its slider at 590.
        const float step = 130.0f * static_cast<float>(i);
        Place(root, VolumeRows[i].Label, 40, 156 + step, 680, 36);
        Place(root, VolumeRows[i].Slider, 40, 200 + step, 530, 64);
        Place(root, VolumeRows[i].Value, 590, 200 + step, 130, 64);
    }
    Place(root, "SensitivityLabel", 800, 156, 680, 36);
    Place(root, "SensitivitySlider", 800, 200, 500, 64);
    Place(root, "SensitivityValue", 1320, 200, 160, 64);
    Place(root, "MuteToggle", 800, 300, 680, 72);
    Place(root, "QualityLabel", 800, 410, 680, 36);
    Place(root, "LowQualityButton", 800, 458, 212, 78);
    Place(root, "MediumQualityButton", 1034, 458, 212, 78);
    Place(root, "HighQualityButton", 1268, 458, 212, 78);
    PlaceLanguageRow(root, 800, 564, 680, 132, 0, 680, 36, 48, 78, 16);
    SetChildActive(root, "CloseButton", false);
    // Three buttons share the row when the main menu button is active, otherwise two. Both cases
    // span x 40 to 1480, for example 880 + 600 or 800 + 680, in line with the columns above.
    if (ChildActive(root, "MainMenuButton")) {
        Place(root, "ResetButton", 40, 736, 360, 88);
        Place(root, "MainMenuButton", 420, 736, 440, 88);
        Place(root, "BackButton", 880, 736, 600, 88);
    } else {
        Place(root, "ResetButton", 40, 736, 680, 88);
        Place(root, "BackButton", 800, 736, 680, 88);
    }
    PlaceAdvertRows(root, privacy, test, 40, PlainPrivacyY, 1440, PlainPrivacyHeight, PlainTestY);

    for (Engine::UI::TextLabel* label : root.GetGameObject().GetComponentsInChildren<Engine::UI::TextLabel>(true)) {
        const bool title = label->GetGameObject().Name() == "Title";
        label->SetEnableAutoSizing(true);
        // Equal limits pin the title at 42, while other labels may shrink from 32 to 26 to fit
        // their box.
        label->SetFontSizeMin(title ? 42.0f : 26.0f);
        label->SetFontSizeMax(title ? 42.0f : 32.0f);
        label->SetFontSize(label->FontSizeMax());
        // Labels lie over buttons and other controls, so they must not catch the touches meant for
        // those.
        label->SetRaycastTarget(false);
    }
    MakeSlidersTouchable(root, {34, 48});
}

void SettingsWindowLayout::ApplyGarden(RectTransform& root, Common::GardenWindowFit& fit, bool privacy, bool test,
                                       bool fitToScreen) {
    // Set before Fit is called on the same component, and kept equal to the root size below.
    // Unlike the plain arrangement, the window does not grow for advert rows.
    fit.DesignSize = {1600, 900};
    root.SetSizeDelta({1600, 900});
    if (fitToScreen) fit.Fit(true);

    // Without added rows the bottom is 20 + 830 = 850 and the frame stays 830 high. With them it
    // is 800 + 60 + 20 = 880, so the frame becomes 860 high.
    const float frameBottom = privacy || test ? GardenPrivacyY + GardenPrivacyHeight + RowMargin
                                              : GardenFrameY + GardenFrameHeight;
    Place(root, "GardenFrame", 70, GardenFrameY, 1460, std::max(GardenFrameHeight, frameBottom - GardenFrameY));
    Place(root, "Hint", 180, 147, 1180, 36);
    Place(root, "CommunityButton", 1364, 62, 80, 80);
    for (std::size_t i = 0; i < VolumeRows.size(); ++i) {
        // The fourth row starts at 213 + 366 = 579 and its slider ends at 676, clear of the bottom
        // buttons that begin at 709.
        const float y = 213.0f + 122.0f * static_cast<float>(i);
        Place(root, VolumeRows[i].Label, 163, y, 530, 38);
        Place(root, VolumeRows[i].Slider, 149, y + 33, 483, 64);
        Place(root, VolumeRows[i].Value, 640, y + 33, 105, 64);
    }
    Place(root, "SensitivityLabel", 846, 213, 530, 38);
    Place(root, "SensitivitySlider", 832, 246, 483, 64);
    Place(root, "SensitivityValue", 1326, 246, 105, 64);
    Place(root, "MuteToggle", 848, 343, 560, 68);
    Place(root, "QualityLabel", 848, 445, 535, 40);
    Place(root, "LowQualityButton", 844, 499, 184, 66);
    Place(root, "MediumQualityButton", 1035, 499, 184, 66);
    Place(root, "HighQualityButton", 1226, 499, 184, 66);
    // With three languages present, the gap of 6.33 gives buttons about 184.4 wide, close to the
    // 184 of the quality buttons above.
    PlaceLanguageRow(root, 844, 589, 566, 103, 4, 535, 36, 46, 57, 6.33f);
    SetChildActive(root, "Title", false);
    SetChildActive(root, "CloseButton", false);
    // Both variants end at x 1409, as 894 + 515 or 845 + 564, and the advert row below ends there
    // too.
    if (ChildActive(root, "MainMenuButton")) {
        Place(root, "ResetButton", 164, 713, 300, 72);
        Place(root, "MainMenuButton", 484, 713, 390, 72);
        Place(root, "BackButton", 894, 709, 515, 76);
    } else {
        Place(root, "ResetButton", 164, 713, 460, 68);
        Place(root, "BackButton", 845, 709, 564, 76);
    }
    PlaceAdvertRows(root, privacy, test, 164, GardenPrivacyY, 1245, GardenPrivacyHeight, 868);

    for (Engine::UI::TextLabel* label : root.GetGameObject().GetComponentsInChildren<Engine::UI::TextLabel>(true)) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. Labels named this way keep their own font limits and raycast setting.
        if (label->GetGameObject().Name().rfind("Garden", 0) == 0) continue;
        label->SetEnableAutoSizing(true);
        label->SetFontSizeMin(19.0f);
        label->SetFontSizeMax(29.0f);
        label->SetRaycastTarget(false);
    }
    MakeSlidersTouchable(root, {46, 46});
}

} // namespace Runtime::UI::Windows
