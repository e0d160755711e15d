/*
 * Keeps the look of one progress bar variant as palette tokens, a border width and two optional
 * shared sprites. No colour is resolved here: UiThemeApplier::ApplyProgressBar looks the tokens up
 * in the palette when it paints. Create sets three tokens and leaves the label, width and sprites
 * at their member defaults. The setters only store, so changing a style repaints nothing by
 * itself.
 */
#pragma once
#include <memory>

#include "Engine/UI/Sprite.h"
#include "Runtime/UI/Theme/UiColorToken.h"

namespace Runtime::UI::Theme {

// The numbers are indices into the styles_ array of UiProgressBarStylesConfig and into the name
// list its Load uses, so all three must keep the same order.
enum class UiProgressBarVariant { Default = 0, Success = 1, Warning = 2, Danger = 3 };

// The look of one progress bar variant.
class UiProgressBarStyle {
public:
    using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

    UiProgressBarStyle() = default;
    // Fill first.
    static UiProgressBarStyle Create(UiColorToken fill, UiColorToken track, UiColorToken border) {
        UiProgressBarStyle style;
        style.fill_ = fill;
        style.track_ = track;
        style.border_ = border;
        return style;
    }

    UiColorToken Track() const { return track_; }
    UiColorToken Fill() const { return fill_; }
    UiColorToken Border() const { return border_; }
    UiColorToken Label() const { return label_; }
    float BorderWidth() const { return borderWidth_; }
    const SpritePtr& TrackSprite() const { return trackSprite_; }
    const SpritePtr& FillSprite() const { return fillSprite_; }
    // Replaces both sprites, so a null argument clears that one.
    void ConfigureSprites(SpritePtr track, SpritePtr fill) {
        trackSprite_ = std::move(track);
        fillSprite_ = std::move(fill);
    }

    void SetTrack(UiColorToken token) { track_ = token; }
    void SetFill(UiColorToken token) { fill_ = token; }
    void SetBorder(UiColorToken token) { border_ = token; }
    void SetLabel(UiColorToken token) { label_ = token; }
    void SetBorderWidth(float width) { borderWidth_ = width; }

private:
    UiColorToken track_ = UiColorToken::DisabledSurface;
    UiColorToken fill_ = UiColorToken::Accent;
    UiColorToken border_ = UiColorToken::Border;
    UiColorToken label_ = UiColorToken::Text;
    float borderWidth_ = 1;
    SpritePtr trackSprite_, fillSprite_;
};

} // namespace Runtime::UI::Theme
