// The theme's style masks, widget sprites and window backdrops.
#include "Content/UiArt/UiArt.h"
#include "Content/UiArt/UiArtPainting.h"

namespace Content::UiArt {

using namespace Engine::UI;

namespace {

// A white mask the palette tints: a soft top-to-bottom gradient, a light highlight
// along the top, a darker rim. Corners are transparent, so tinted it stays rounded.
struct MaskLook {
    // The registrations at the end of the file fill these by position, so their order matters:
    // {0.95f, 0.84f, 0.62f, 2, 1.0f} sets top, bottom, rim, rim width and highlight, and leaves
    // Inset false.
    float Top = 0.97f;
    float Bottom = 0.80f;
    float Rim = 0.58f;
    float RimWidth = 2.0f;
    // The grey of the highlight band. An inset mask ignores it and uses a fixed dark grey instead.
    float Highlight = 1.0f;
    bool Inset = false; // a track: darker at the top, as if sunk
};

// Paints in layers, each over the last: gradient, inner band, rim. Y grows upwards, so YMax is the
// top edge and gradients run from YMax down to YMin.
void PaintMask(Painter& painter, const Engine::Rect& body, const CornerRadii& radii, const MaskLook& look) {
    const Shape outer = Shape::RoundedRect(body, radii);
    // Inset swaps the two ends, so the bar track's 0.95 and 0.8 give 0.8 at the top edge and 0.95
    // at the bottom.
    const float top = look.Inset ? look.Bottom : look.Top, bottom = look.Inset ? look.Top : look.Bottom;
    painter.Fill(outer, Paint::Linear({0, body.YMax()}, Grey(top), {0, body.YMin()}, Grey(bottom)));
    // The highlight: a thin band just inside the top edge, fading out by mid-height.
    const Engine::Rect inner{body.X + look.RimWidth, body.Y + look.RimWidth, body.Width - 2 * look.RimWidth,
                             body.Height - 2 * look.RimWidth};
    // Shrinking each radius by the rim width keeps the inner curve concentric with the outer one:
    // a tab's 14 becomes 12 and its 4 becomes 2. The clamp keeps a radius smaller than the rim
    // from going negative.
    CornerRadii innerRadii{std::max(0.0f, radii.BottomLeft - look.RimWidth), std::max(0.0f, radii.BottomRight - look.RimWidth),
                           std::max(0.0f, radii.TopRight - look.RimWidth), std::max(0.0f, radii.TopLeft - look.RimWidth)};
    if (!look.Inset) {
        // Both ends share one grey and only the alpha drops, reaching zero at the centre line, so
        // the lower half of this closed outline is invisible.
        painter.Fill(Shape::Stroke(Shape::RoundedRect(inner, innerRadii), 1.5f),
                     Paint::Linear({0, inner.YMax()}, Grey(look.Highlight, 0.9f), {0, inner.Center().y},
                                   Grey(look.Highlight, 0.0f)));
    } else {
        painter.Fill(Shape::Stroke(Shape::RoundedRect(inner, innerRadii), 2.0f),
                     Paint::Linear({0, inner.YMax()}, Grey(0.45f, 0.8f), {0, inner.Center().y}, Grey(0.45f, 0.0f)));
    }
    painter.Fill(Shape::Stroke(outer, look.RimWidth), Paint::Solid(Grey(look.Rim)));
}

// The shadow's room is taken out of the body, with an extra 0.4 of it below because the shadow
// falls downwards. A 112 x 112 mask with shadow 8 gets a body at (8, 11.2), 96 wide and 92.8 high,
// which leaves 8 clear at the top. With shadow 0 the body fills the texture.
std::shared_ptr<Sprite> Mask(const std::string& name, int width, int height, CornerRadii radii, MaskLook look = {},
                             float shadow = 0.0f) {
    auto texture = Texture::Create(width, height, name);
    Painter painter(*texture);
    const Engine::Rect body{shadow, shadow * 1.4f, width - 2 * shadow, height - 2.4f * shadow};
    // Has to come before the body, which then covers the shadow's middle.
    if (shadow > 0) painter.DropShadow(Shape::RoundedRect(body, radii), shadow, {0, -shadow * 0.4f}, {0, 0, 0, 0.55f});
    PaintMask(painter, body, radii, look);
    // The 9-slice border is what the corners and the shadow need.
    const float side = radii.Max() + shadow;
    // The second value is the bottom border, enlarged to match the deeper margin there: radius 22
    // and shadow 8 give 30 on three sides and 33.2 below. What lies between the borders is what
    // stretches.
    return Sprite::Create(name, texture, {}, {side, side + shadow * 0.4f, side, side});
}

std::shared_ptr<Sprite> CheckMark(const std::string& name) {
    auto texture = Texture::Create(48, 48, name);
    Painter painter(*texture);
    const std::vector<glm::vec2> tick{{11, 25}, {20, 15}, {37, 34}};
    // The two strokes share the point (20, 15), so they overlap into one solid corner.
    painter.Fill(Shape::Line(tick[0], tick[1], 7), Paint::Solid(Grey(1)));
    painter.Fill(Shape::Line(tick[1], tick[2], 7), Paint::Solid(Grey(1)));
    return Sprite::Create(name, texture);
}

std::shared_ptr<Sprite> Handle(const std::string& name) {
    auto texture = Texture::Create(56, 56, name);
    Painter painter(*texture);
    const glm::vec2 c{28, 29};
    painter.DropShadow(Shape::Disc(c, 20), 5, {0, -2}, {0, 0, 0, 0.5f});
    // The gradient's ends are the disc's own top and bottom, 29 + 20 and 29 - 20; move them along
    // with the centre or radius.
    painter.Fill(Shape::Disc(c, 20), Paint::Linear({0, 49}, Grey(1), {0, 9}, Grey(0.82f)));
    painter.Fill(Shape::Ring(c, 19, 2), Paint::Solid(Grey(0.6f)));
    painter.Fill(Shape::Disc(c, 6), Paint::Solid(Grey(0.72f)));
    return Sprite::Create(name, texture);
}

std::shared_ptr<Sprite> HoverGlow(const std::string& name) {
    auto texture = Texture::Create(64, 64, name);
    Painter painter(*texture);
    const Engine::Rect body{3, 3, 58, 58};
    // With no offset and a white colour the drop shadow becomes an even glow around the outline.
    // Only the outline is painted, so the slot's content shows through the middle.
    painter.DropShadow(Shape::Stroke(Shape::RoundedRect(body, CornerRadii::All(14)), 3), 4, {0, 0}, Grey(1, 0.6f));
    painter.Fill(Shape::Stroke(Shape::RoundedRect(body, CornerRadii::All(14)), 3), Paint::Solid(Grey(1)));
    // 17 is the 3 pixel inset plus the corner radius of 14, which keeps the curves out of the
    // stretched part.
    return Sprite::Create(name, texture, {}, {17, 17, 17, 17});
}

std::shared_ptr<Sprite> Backdrop(const std::string& name) {
    // The garden stays visible through it, darkest at the bottom where windows sit.
    auto texture = Texture::Create(16, 256, name);
    Painter painter(*texture);
    // The rectangle overhangs the texture by 2 pixels on each side, so its edge falls outside and
    // the cover is even. The last two hex digits are alpha: 0x90 is about 0.56 at the top, 0xD8
    // about 0.85 at the bottom.
    painter.Fill(Shape::RoundedRect({-2, -2, 20, 260}, {}),
                 Paint::Linear({0, 256}, Color::Hex(0x0A1A2A90), {0, 0}, Color::Hex(0x020810D8)));
    return Sprite::Create(name, texture);
}

std::shared_ptr<Sprite> Vignette(const std::string& name) {
    auto texture = Texture::Create(128, 128, name);
    Painter painter(*texture);
    // A corner is about 90.5 pixels from the centre, just inside the radius of 92, so corners come
    // close to the full 0.85 while the middle stays clear.
    painter.Fill(Shape::RoundedRect({-2, -2, 132, 132}, {}),
                 Paint::Radial({64, 64}, 92, Color(0.01f, 0.03f, 0.06f, 0.0f), Color(0.01f, 0.03f, 0.06f, 0.85f)));
    return Sprite::Create(name, texture);
}

// The guidance circle over a target in the world: a white ring with a soft halo inside
// and out, tinted by the overlay. Its middle stays clear so the target shows through.
std::shared_ptr<Sprite> GuidanceRing(const std::string& name) {
    auto texture = Texture::Create(128, 128, name);
    Painter painter(*texture);
    const glm::vec2 c{64, 64};
    painter.DropShadow(Shape::Ring(c, 52, 10), 6, {0, 0}, Grey(1, 0.55f));
    painter.Fill(Shape::Ring(c, 52, 10), Paint::Solid(Grey(1)));
    painter.Fill(Shape::Ring(c, 37, 3), Paint::Solid(Grey(1, 0.6f)));
    return Sprite::Create(name, texture, {}, {}, 128.0f);
}

} // namespace

void AddStyleArt(SpriteRegistry& registry) {
    registry.Add(Mask("UiArt/ButtonMask", 64, 64, CornerRadii::All(16)));
    registry.Add(Mask("UiArt/PanelMask", 112, 112, CornerRadii::All(22), {0.95f, 0.84f, 0.62f, 2, 1.0f}, 8));
    registry.Add(Mask("UiArt/SlotMask", 64, 64, CornerRadii::All(14), {0.96f, 0.82f, 0.6f, 2, 1.0f}));
    // The rim at 1.0 is brighter than the fill, so a selected slot has a light outline where the
    // plain one has a dark one.
    registry.Add(Mask("UiArt/SlotSelectedMask", 64, 64, CornerRadii::All(14), {0.92f, 0.78f, 1.0f, 3.5f, 1.0f}));
    registry.Add(Mask("UiArt/BarTrack", 48, 24, CornerRadii::All(12), {0.95f, 0.8f, 0.62f, 1.5f, 1.0f, true}));
    registry.Add(Mask("UiArt/BarFill", 48, 24, CornerRadii::All(12), {1.0f, 0.8f, 0.72f, 1.5f, 1.0f}));
    // The radii run bottom left, bottom right, top right, top left: nearly square feet under
    // rounded shoulders.
    registry.Add(Mask("UiArt/TabNormal", 64, 48, {4, 4, 14, 14}, {0.9f, 0.78f, 0.6f, 2, 1.0f}));
    registry.Add(Mask("UiArt/TabActive", 64, 48, {4, 4, 14, 14}, {1.0f, 0.86f, 0.98f, 2, 1.0f}));
    registry.Add(Mask("UiArt/TabDisabled", 64, 48, {4, 4, 14, 14}, {0.7f, 0.64f, 0.55f, 2, 0.8f}));
    registry.Add(Mask("UiArt/CheckboxOff", 48, 48, CornerRadii::All(11), {0.96f, 0.82f, 0.6f, 2.5f, 1.0f}));
    registry.Add(CheckMark("UiArt/CheckboxOn"));
    // Radius 6 is half the height of 12, so the ends are full half circles and the two side
    // borders leave 20 of the 32 columns to stretch.
    registry.Add(Mask("UiArt/SliderTrack", 32, 12, CornerRadii::All(6), {0.95f, 0.8f, 0.62f, 1.0f, 1.0f, true}));
    registry.Add(Handle("UiArt/SliderHandle"));
    registry.Add(Mask("UiArt/Tooltip", 80, 80, CornerRadii::All(12), {0.98f, 0.9f, 0.7f, 1.5f, 1.0f}, 6));
    registry.Add(HoverGlow("UiArt/SlotHover"));
    registry.Add(Backdrop("UiArt/BackdropGradient"));
    registry.Add(Vignette("UiArt/BackdropVignette"));
    registry.Add(GuidanceRing(GuidanceRingSprite));
}

} // namespace Content::UiArt
