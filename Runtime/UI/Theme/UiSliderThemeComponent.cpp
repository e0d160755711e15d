/*
 * Paints and lays out the track, fill and handle of a slider from the current theme. Bind stores
 * the parts and asks for a styling pass, and ApplyTheme does the work, skipping parts that are no
 * longer alive. Anchors are set before offsets throughout, since offsets are measured from the
 * anchors. The horizontal anchors are left as the scene has them.
 */
#include "Runtime/UI/Theme/UiSliderThemeComponent.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Runtime::UI::Theme {

namespace {

using Engine::UI::RectTransform;

// Centres the rectangle vertically on its anchors and gives it the height.
void SetHeight(RectTransform* rect, float height) {
    // Accepts null, so callers can pass a looked-up rectangle straight in.
    if (!rect) return;
    rect->SetAnchorMin({rect->AnchorMin().x, 0.5f});
    rect->SetAnchorMax({rect->AnchorMax().x, 0.5f});
    rect->SetPivot({rect->Pivot().x, 0.5f});
    rect->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, height);
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0.0f});
}

void SetOffsets(RectTransform* rect, glm::vec2 min, glm::vec2 max) {
    if (!rect) return;
    rect->SetOffsetMin(min);
    rect->SetOffsetMax(max);
}

// Gives the container between a part and the slider itself. It returns null when the part sits
// directly under the slider, so that the slider's own rectangle is not resized as if it were a
// container.
RectTransform* ParentOtherThan(const Engine::UI::Image& image, const RectTransform* own) {
    RectTransform* parent = image.GetComponent<RectTransform>()->ParentRect();
    return parent && parent != own ? parent : nullptr;
}

void Paint(Engine::UI::Image& image, std::shared_ptr<const Engine::UI::Sprite> sprite, Engine::UI::Image::Type type,
           const Engine::UI::Color& color) {
    image.SetSprite(std::move(sprite));
    image.SetType(type);
    // Resets any scale left on the object, so the sizes set by ApplyTheme are the ones shown.
    image.GetComponent<RectTransform>()->SetLocalScale({1, 1, 1});
    image.SetColor(color);
}

} // namespace

void UiSliderThemeComponent::Bind(Engine::UI::Slider* slider, Engine::UI::Image* track, Engine::UI::Image* fill,
                                  Engine::UI::Image* handle) {
    slider_ = slider;
    track_ = track;
    fill_ = fill;
    handle_ = handle;
    ApplyThemeNow();
}

void UiSliderThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    if (!slider_) slider_ = GetComponent<Engine::UI::Slider>();
    if (!theme.Widgets() || !theme.ProgressBars() || !theme.Palette()) return;
    const UiPaletteConfig& palette = *theme.Palette();
    const bool tint = palette.TintSpriteMasks();
    const RectTransform* own = GetComponent<RectTransform>();
    // Without mask tinting the parts get a null sprite and show as plain colour. The fill uses the
    // same sprite as the track.
    const auto trackSprite = tint ? theme.Widgets()->SliderTrack() : nullptr;

    Engine::UI::Image* handle = handle_.GetLive();
    if (handle) {
        if (RectTransform* area = ParentOtherThan(*handle, own)) {
            SetHeight(area, 0);
            // The inset of 14 is half the width of the 28-unit handle, so at either end of its
            // travel the handle reaches the slider's edge and not beyond.
            SetOffsets(area, {14, 0}, {-14, 0});
        }
    }
    if (Engine::UI::Image* track = track_.GetLive()) {
        Paint(*track, trackSprite, Engine::UI::Image::Type::Sliced, palette.Get(UiColorToken::DisabledSurface));
        track->SetPixelsPerUnitMultiplier(3);
        auto* rect = track->GetComponent<RectTransform>();
        SetHeight(rect, 10);
        // With both vertical anchors at 0.5, offsets of -5 and 5 give the height of 10. Across a
        // stretched 200-unit slider the track runs from 14 to 186.
        SetOffsets(rect, {14, -5}, {-14, 5});
    }
    if (Engine::UI::Image* fill = fill_.GetLive()) {
        Paint(*fill, trackSprite, Engine::UI::Image::Type::Sliced, palette.Get(UiColorToken::Accent));
        fill->SetPixelsPerUnitMultiplier(3);
        auto* rect = fill->GetComponent<RectTransform>();
        // When the fill has its own container, the container takes the track's geometry and the
        // fill stretches to its full height.
        if (RectTransform* area = ParentOtherThan(*fill, own)) {
            SetHeight(area, 10);
            SetOffsets(area, {14, -5}, {-14, 5});
            rect->SetAnchorMin({rect->AnchorMin().x, 0.0f});
            rect->SetAnchorMax({rect->AnchorMax().x, 1.0f});
            SetOffsets(rect, {0, 0}, {0, 0});
        } else {
            // Here only the height is set, so the fill's horizontal layout stays as it was.
            SetHeight(rect, 10);
        }
    }
    if (handle) {
        Paint(*handle, tint ? theme.Widgets()->SliderHandle() : nullptr, Engine::UI::Image::Type::Simple,
              palette.Get(UiColorToken::Text));
        handle->SetPreserveAspect(true);
        auto* rect = handle->GetComponent<RectTransform>();
        rect->SetAnchoredPosition({0, 0});
        // The masked sprite gets a square of 28, the plain block a narrower 18 by 24.
        rect->SetSizeDelta(tint ? glm::vec2(28, 28) : glm::vec2(18, 24));
    }
}

} // namespace Runtime::UI::Theme
