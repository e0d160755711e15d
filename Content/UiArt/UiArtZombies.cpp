// The encyclopedia's pictures: a portrait of each zombie kind in its colours with its
// accessory, the silhouette of one not met yet, the note paper and the card frames.
#include "Content/UiArt/UiArt.h"
#include "Content/UiArt/UiArtPainting.h"

namespace Content::UiArt {

using namespace Engine::UI;

namespace {

// Both sides of the square portrait canvas. Positions are in its units with y growing upward: a
// cone's tip lies at 156 and its base at 112. Many coordinates below are plain numbers chosen for
// 160, so changing this value alone would pull the drawings apart.
constexpr int Size = 160;
const Color Skin = Color::Hex(0x739E5CFF);
const Color CrawlerSkin = Color::Hex(0x8C6B9EFF);
const Color Shirt = Color::Hex(0x525C80FF);
const Color Tie = Color::Hex(0xC71F1AFF);
const Color EyeWhite = Color::Hex(0xF2EDBFFF);
const Color Dark = Color::Hex(0x1E2420FF);

enum class Accessory { None, Cone, Bucket, Door, Low };

// Clears the canvas first, then lays a 148 by 148 card, leaving a margin of 6 on each side. It has
// to run before anything else is drawn.
void Backdrop(Painter& painter) {
    painter.Clear();
    const Engine::Rect card{6, 6, Size - 12.0f, Size - 12.0f};
    painter.FillRoundedRect(
        card, CornerRadii::All(14),
        Paint::Radial({Size * 0.5f, Size * 0.6f}, Size * 0.75f, Color::Hex(0xE9F1DAFF), Color::Hex(0xA9BF8EFF)));
}

// Eyes and mouth scale with the radius, while pupil shifts, tooth sizes and line widths are fixed.
// The two callers use radii 34 and 38, and a much smaller head would look crowded.
void Face(Painter& painter, glm::vec2 centre, float radius, const Color& skin) {
    painter.FillDisc(centre, radius, Paint::Solid(skin));
    painter.StrokeRing(centre, radius, 2.5f, Paint::Solid(Dark));
    // The eyes differ in height and size on purpose of the lopsided look: at radius 38 the left
    // disc is about 8.4 across its radius and the right about 6.5.
    const glm::vec2 left = centre + glm::vec2(-radius * 0.38f, radius * 0.12f);
    const glm::vec2 right = centre + glm::vec2(radius * 0.36f, radius * 0.18f);
    painter.FillDisc(left, radius * 0.22f, Paint::Solid(EyeWhite));
    painter.FillDisc(right, radius * 0.17f, Paint::Solid(EyeWhite));
    painter.FillDisc(left + glm::vec2(2, -1), radius * 0.08f, Paint::Solid(Dark));
    painter.FillDisc(right + glm::vec2(-1, -2), radius * 0.07f, Paint::Solid(Dark));
    // A crooked mouth with two teeth.
    const glm::vec2 mouth = centre + glm::vec2(0, -radius * 0.45f);
    painter.DrawLine(mouth + glm::vec2(-radius * 0.4f, 3), mouth + glm::vec2(radius * 0.35f, -2), 3.0f,
                     Paint::Solid(Dark));
    // The teeth hang from the slanting mouth line, so the right one starts one unit lower than the
    // left.
    painter.FillRoundedRect({mouth.x - 6, mouth.y - 6, 5, 6}, CornerRadii::All(1), Paint::Solid(EyeWhite));
    painter.FillRoundedRect({mouth.x + 3, mouth.y - 7, 5, 6}, CornerRadii::All(1), Paint::Solid(EyeWhite));
}

// The shirt runs from the card's lower edge at 6 up to top, so top must exceed 6. With top at 58
// the tie's point reaches down to 14.
void Body(Painter& painter, float top) {
    painter.FillRoundedRect({34, 6, Size - 68.0f, top - 6}, {18, 18, 0, 0}, Paint::Solid(Shirt));
    painter.FillPolygon({{Size * 0.5f - 6, top},
                         {Size * 0.5f + 6, top},
                         {Size * 0.5f + 9, top - 34},
                         {Size * 0.5f, top - 44},
                         {Size * 0.5f - 9, top - 34}},
                        Paint::Solid(Tie));
}

// Paints back to front, since later shapes cover earlier ones: card, body, face, accessory. The
// name serves both the texture and the sprite.
std::shared_ptr<Sprite> Portrait(const std::string& name, Accessory accessory) {
    auto texture = Texture::Create(Size, Size, name);
    Painter painter(*texture);
    Backdrop(painter);
    if (accessory == Accessory::Low) {
        // Flat on its belly: the head low and two arms reaching forward.
        painter.FillRoundedRect({20, 14, Size - 40.0f, 30}, CornerRadii::All(14), Paint::Solid(Shirt));
        // The arms mirror each other about the middle: 36 and 124 add up to 160, as do 18 and 142.
        painter.DrawLine({36, 40}, {18, 62}, 10, Paint::Solid(CrawlerSkin));
        painter.DrawLine({124, 40}, {142, 62}, 10, Paint::Solid(CrawlerSkin));
        Face(painter, {Size * 0.5f, 62}, 34, CrawlerSkin);
        // The crawler leaves here, so it gets neither the upright body nor a pass through the
        // switch.
        return Sprite::Create(name, texture);
    }
    Body(painter, 58);
    // The head spans 48 to 124 and overlaps the shirt, which ends at 58. Drawn after the body, it
    // hides the seam and the top of the tie.
    Face(painter, {Size * 0.5f, 86}, 38, Skin);
    switch (accessory) {
    case Accessory::Cone:
        // The base at 112 sits 12 below the crown of the head, so no gap shows between them.
        painter.FillPolygon({{44, 112}, {116, 112}, {80, 156}}, Paint::Solid(Color::Hex(0xFF730DFF)));
        // The pale band narrows with the cone. At height 124 the cone's left side is near 53.8 and
        // the band starts at 56; at 133 they are near 61.2 and 63.
        painter.FillPolygon({{56, 124}, {104, 124}, {97, 133}, {63, 133}}, Paint::Solid(Color::Hex(0xF5F5EBFF)));
        break;
    case Accessory::Bucket:
        // An upturned bucket: 68 wide at the bottom, 52 at the top.
        painter.FillPolygon({{46, 108}, {114, 108}, {106, 150}, {54, 150}}, Paint::Solid(Color::Hex(0xB8BDCCFF)));
        // The rim is drawn after the bucket to cover its lower edge. It starts at 104, just above
        // the eyes, which end near 99.
        painter.FillRoundedRect({42, 104, 76, 8}, CornerRadii::All(3), Paint::Solid(Color::Hex(0x8E93A3FF)));
        painter.DrawLine({60, 142}, {62, 114}, 3, Paint::Solid(Color::Hex(0xE4E7EEFF)));
        break;
    case Accessory::Door:
        // The door held in front, the face peering over it.
        painter.FillRoundedRect({30, 8, 100, 84}, CornerRadii::All(4), Paint::Solid(Color::Hex(0x804D24FF)));
        painter.FillRoundedRect({42, 20, 76, 28}, CornerRadii::All(3), Paint::Solid(Color::Hex(0x61381AFF)));
        painter.FillRoundedRect({42, 56, 76, 26}, CornerRadii::All(3), Paint::Solid(Color::Hex(0x61381AFF)));
        // The knob comes last because it overlaps the right edge of the panels, which end at 118.
        painter.FillDisc({120, 50}, 5, Paint::Solid(Color::Hex(0xE6BF4DFF)));
        break;
    default: break;
    }
    return Sprite::Create(name, texture);
}

// Uses one shade for body and head, so they merge into a single outline.
std::shared_ptr<Sprite> Unknown(const std::string& name) {
    auto texture = Texture::Create(Size, Size, name);
    Painter painter(*texture);
    painter.Clear();
    painter.FillRoundedRect({6, 6, Size - 12.0f, Size - 12.0f}, CornerRadii::All(14),
                            Paint::Linear({0, Size}, Grey(0.62f), {0, 0}, Grey(0.46f)));
    const Color shade = Grey(0.3f);
    // Repeats the upright portrait's body, 6 to 58, and the next line its head, centre 86 and
    // radius 38. Change them together with Portrait, or the silhouette no longer matches the
    // figure.
    painter.FillRoundedRect({34, 6, Size - 68.0f, 52}, {18, 18, 0, 0}, Paint::Solid(shade));
    painter.FillDisc({Size * 0.5f, 86}, 38, Paint::Solid(shade));
    // A question mark in the silhouette's head.
    const Color mark = Grey(0.78f);
    painter.StrokeRing({Size * 0.5f, 96}, 13, 6, Paint::Solid(mark));
    // Paints over the lower left quarter of the ring to open it into a hook. This works only in
    // the head's own shade and only before the stem is drawn.
    painter.FillRoundedRect({Size * 0.5f - 14, 82, 14, 14}, CornerRadii::All(0), Paint::Solid(shade));
    painter.DrawLine({Size * 0.5f, 84}, {Size * 0.5f, 74}, 6, Paint::Solid(mark));
    painter.FillDisc({Size * 0.5f, 64}, 4, Paint::Solid(mark));
    return Sprite::Create(name, texture);
}

// The page is inset by 4 on each side, which leaves room for the shadow.
std::shared_ptr<Sprite> Paper(const std::string& name) {
    constexpr int W = 256;
    constexpr int H = 200;
    auto texture = Texture::Create(W, H, name);
    Painter painter(*texture);
    painter.Clear();
    const Engine::Rect page{4, 4, W - 8.0f, H - 8.0f};
    // The shadow goes under the page, so it must be painted first.
    painter.DropShadow(Shape::RoundedRect(page, CornerRadii::All(4)), 4, {0, -2}, {0, 0, 0, 0.3f});
    painter.FillRoundedRect(
        page, CornerRadii::All(4),
        Paint::Radial({W * 0.45f, H * 0.55f}, W * 0.7f, Color::Hex(0xF7EFD8FF), Color::Hex(0xE0CFA6FF)));
    // Gives six ruled lines, at 160, 136, 112, 88, 64 and 40; the next would be at 16 and fails
    // the test.
    for (float y = H - 40.0f; y > 20; y -= 24)
        painter.DrawLine({18, y}, {W - 18.0f, y}, 1.0f, Paint::Solid(Color::Hex(0xB9C7D999)));
    painter.DrawLine({34, 12}, {34, H - 12.0f}, 1.2f, Paint::Solid(Color::Hex(0xD98A8A99)));
    return Sprite::Create(name, texture);
}

// Both card frames share this shape and differ only in edge colour and width, so one can replace
// the other without a change of size.
std::shared_ptr<Sprite> Frame(const std::string& name, const Color& edge, float width) {
    constexpr int S = 64;
    auto texture = Texture::Create(S, S, name);
    Painter painter(*texture);
    painter.Clear();
    const Engine::Rect card{1, 1, S - 2.0f, S - 2.0f};
    painter.FillRoundedRect(card, CornerRadii::All(12), Paint::Solid(Color::Hex(0x2E3B4EFF)));
    painter.StrokeRoundedRect(card, CornerRadii::All(12), width, Paint::Solid(edge));
    // The 20 on each side takes in the inset of 1 and the corner radius of 12, and leaves 24 of
    // the 64 units in the middle.
    return Sprite::Create(name, texture, {}, {20, 20, 20, 20});
}

} // namespace

// Draws each picture at once, as it is registered. A new accessory needs its own case in Portrait,
// otherwise it falls to the default and shows a bare head.
void AddZombieArt(SpriteRegistry& registry) {
    registry.Add(Portrait(ZombiePortraitBasic, Accessory::None));
    registry.Add(Portrait(ZombiePortraitCone, Accessory::Cone));
    registry.Add(Portrait(ZombiePortraitBucket, Accessory::Bucket));
    registry.Add(Portrait(ZombiePortraitDoorCarrier, Accessory::Door));
    registry.Add(Portrait(ZombiePortraitCrawler, Accessory::Low));
    registry.Add(Unknown(ZombieUnknown));
    registry.Add(Paper(ZombieNotePaper));
    registry.Add(Frame(ZombieCardFrame, Color::Hex(0x6E7F96FF), 3));
    registry.Add(Frame(ZombieCardFrameSelected, Color::Hex(0xFFD65CFF), 5));
}

} // namespace Content::UiArt
