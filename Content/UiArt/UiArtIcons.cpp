// Item icons and UI glyphs, drawn from primitives at 96 x 96: a clear silhouette, a
// few flat colours with a soft shade, and a dark outline, so each reads at 48 px.
#include <cmath>

#include <glm/vec3.hpp>

#include "Content/UiArt/UiArtPainting.h"

namespace Content::UiArt {

using namespace Engine::UI;

namespace {

// The drawings below use literal pixel coordinates with (48, 48) as the centre and y growing
// upwards, so a different size would not scale them.
constexpr int Size = 96;
// The outline adds 3 px on every side, and a shape needs that much room to the edge: a disc of
// radius 38 at the centre reaches 41 px out and spans 7 to 89.
constexpr float Outline = 3.0f;
const Color Ink = Color::Hex(0x1A1410FF);

// Builds one sprite by painting straight onto its texture, so the order of calls is the order of
// layers, back to front: the shadow, then the parts, with details over the parts they belong to,
// and Finish last.
class Icon {
public:
    // The name given here ends up as the sprite's name too, because Finish reads it back from the
    // texture.
    explicit Icon(const std::string& name) : texture_(Texture::Create(Size, Size, name)), painter_(*texture_) {}

    // The shape over a dark outline, shaded from light at the top to dark at the bottom.
    void Part(const Shape& shape, const Color& light, const Color& dark) {
        // The grown ink shape goes down first and the real shape covers its middle, leaving a rim.
        // A part drawn later therefore lays its rim over earlier parts, which keeps overlapping
        // parts distinct.
        painter_.Fill(Shape::Grow(shape, Outline), Paint::Solid(Ink));
        // The gradient runs over the shape's own bounds, so small and large parts both get the
        // full range: a box from y 52 to 70 is light at 70 and dark at 52.
        painter_.Fill(shape, Paint::Linear({0, shape.Bounds.YMax()}, light, {0, shape.Bounds.YMin()}, dark));
    }
    // The factor and the added alpha sum to one, so an opaque colour is darkened but stays opaque:
    // 1 * 0.8 + 0.2 = 1. The same pairing (0.75 with 0.25, 0.6 with 0.4) is used wherever a shade
    // is derived below; change both numbers together.
    void Part(const Shape& shape, const Color& color) { Part(shape, color, color * 0.8f + Color(0, 0, 0, 0.2f)); }
    // Detail without an outline (spots, shine, eyes).
    void Detail(const Shape& shape, const Color& color) { painter_.Fill(shape, Paint::Solid(color)); }
    // Must come before the parts, or it would darken them. The offset moves it 3 px down, in
    // keeping with the light from above.
    void Shadow(const Shape& shape) { painter_.DropShadow(shape, 4, {0, -3}, {0, 0, 0, 0.35f}); }

    std::shared_ptr<Sprite> Finish() { return Sprite::Create(texture_->Name(), texture_); }

private:
    // Declared before the painter because members are initialised in this order and the painter is
    // built from the texture.
    std::shared_ptr<Texture> texture_;
    Painter painter_;
};

Shape Circle(float x, float y, float r) { return Shape::Disc({x, y}, r); }
// Takes the lower left corner and the size, with one radius for all four corners: Box(56, 52, 28,
// 18, 8) covers x 56 to 84 and y 52 to 70.
Shape Box(float x, float y, float w, float h, float r) { return Shape::RoundedRect({x, y, w, h}, CornerRadii::All(r)); }
// Takes the points by value, so a caller can pass the same named vector twice, as Soil does for
// its shadow and its heap.
Shape Poly(std::vector<glm::vec2> points) { return Shape::Polygon(std::move(points)); }

Shape Leaf(glm::vec2 base, glm::vec2 tip, float width) { return LeafShape(base, tip, width); }

// Both shooters share this drawing, facing right. The colours come from the caller; the frost flag
// adds nothing but the snowflake.
std::shared_ptr<Sprite> Shooter(const std::string& name, const Color& head, const Color& headDark, const Color& leaf,
                                bool frost) {
    Icon icon(name);
    const Color stem = Color::Hex(0x3E8E3AFF);
    icon.Shadow(Circle(44, 56, 22));
    icon.Part(Shape::Line({40, 14}, {42, 40}, 7), stem);
    icon.Part(Leaf({40, 16}, {14, 24}, 8), leaf, leaf * 0.75f + Color(0, 0, 0, 0.25f));
    icon.Part(Leaf({42, 16}, {70, 22}, 8), leaf, leaf * 0.75f + Color(0, 0, 0, 0.25f));
    // The snout goes before the head so that the head hides the joint: the snout starts at x 56
    // and the head reaches x 65.
    icon.Part(Box(56, 52, 28, 18, 8), head, headDark);
    icon.Part(Circle(42, 58, 23), head, headDark);
    // The mouth sits at the snout's middle height, 52 + 18 / 2 = 61, so it has to move with the
    // snout.
    icon.Detail(Shape::Ring({82, 61}, 5, 3), Ink);
    icon.Detail(Circle(82, 61, 3.5f), headDark * 0.6f + Color(0, 0, 0, 0.4f));
    icon.Detail(Circle(46, 66, 6), Color::White());
    // The pupil is 2 px right of the white's centre, so the eye looks where the snout points.
    icon.Detail(Circle(48, 66, 3.2f), Ink);
    icon.Detail(Circle(32, 70, 5), Color(1, 1, 1, 0.45f));
    if (frost) {
        // The angles are 0, 60 and 120 degrees in radians. Each line passes through the centre
        // (30, 46), so three lines give six arms: at 60 degrees d is about (4, 6.9) and the line
        // runs from (26, 39.1) to (34, 52.9).
        for (float a : {0.0f, 1.047f, 2.094f}) {
            const glm::vec2 d{std::cos(a) * 8, std::sin(a) * 8};
            icon.Detail(Shape::Line(glm::vec2(30, 46) - d, glm::vec2(30, 46) + d, 2.5f), Color::Hex(0xF4FBFFFF));
        }
    }
    return icon.Finish();
}

std::shared_ptr<Sprite> Watermelon() {
    Icon icon("Icons/Watermelon");
    icon.Shadow(Shape::RoundedRect({12, 16, 72, 60}, CornerRadii::All(30)));
    icon.Part(Shape::RoundedRect({10, 18, 76, 62}, CornerRadii::All(31)), Color::Hex(0x5DBB46FF), Color::Hex(0x23661FFF));
    for (float x : {26.0f, 40.0f, 54.0f, 68.0f})
        icon.Detail(Shape::Line({x, 24}, {x + 2, 74}, 5), Color::Hex(0x1F5A1EFF));
    // A cut slice in front.
    std::vector<glm::vec2> slice;
    // Thirteen points trace a half ellipse from (74, 30) through (48, 6) to (22, 30). Subtracting
    // the sine bends it downwards, so the flat cut side is on top.
    for (int i = 0; i <= 12; ++i) {
        const float a = 3.14159f * static_cast<float>(i) / 12.0f;
        slice.push_back({48 + std::cos(a) * 26, 30 - std::sin(a) * 24});
    }
    icon.Part(Poly(slice), Color::Hex(0x9BE05AFF), Color::Hex(0x4E9A2FFF));
    std::vector<glm::vec2> flesh;
    // The same arc with both radii 5 px smaller leaves a 5 px rind along the curve. Both shapes
    // share the line y = 30, so the flesh runs right up to the cut.
    for (int i = 0; i <= 12; ++i) {
        const float a = 3.14159f * static_cast<float>(i) / 12.0f;
        flesh.push_back({48 + std::cos(a) * 21, 30 - std::sin(a) * 19});
    }
    icon.Detail(Poly(flesh), Color::Hex(0xF0474BFF));
    for (glm::vec2 seed : {glm::vec2(38, 22), glm::vec2(48, 17), glm::vec2(58, 22)})
        icon.Detail(Circle(seed.x, seed.y, 2.2f), Ink);
    icon.Detail(Circle(28, 64, 6), Color(1, 1, 1, 0.35f));
    return icon.Finish();
}

std::shared_ptr<Sprite> GustMushroom() {
    Icon icon("Icons/GustMushroom");
    icon.Shadow(Circle(46, 50, 28));
    icon.Part(Box(38, 12, 20, 36, 8), Color::Hex(0xF3E6C8FF), Color::Hex(0xC7B48CFF));
    std::vector<glm::vec2> cap;
    // Adding the sine makes a dome, from (84, 44) over (48, 78) to (12, 44). The stem reaches y
    // 48, so the cap, drawn later, hides its top.
    for (int i = 0; i <= 16; ++i) {
        const float a = 3.14159f * static_cast<float>(i) / 16.0f;
        cap.push_back({48 + std::cos(a) * 36, 44 + std::sin(a) * 34});
    }
    icon.Part(Poly(cap), Color::Hex(0x7FD6E8FF), Color::Hex(0x2E7FA8FF));
    // Each vec3 packs a spot's x, y and radius.
    for (glm::vec3 spot : {glm::vec3(34, 62, 6), glm::vec3(56, 70, 5), glm::vec3(66, 54, 4.5f), glm::vec3(46, 52, 3.5f)})
        icon.Detail(Circle(spot.x, spot.y, spot.z), Color::Hex(0xF4FBFFFF));
    // Gusts: curls of wind beside the stem.
    icon.Detail(Shape::Line({6, 26}, {30, 26}, 3.5f), Color::Hex(0xDFF6FFFF));
    icon.Detail(Shape::Line({64, 20}, {90, 20}, 3.5f), Color::Hex(0xDFF6FFFF));
    icon.Detail(Shape::Line({66, 30}, {84, 30}, 3.0f), Color::Hex(0xDFF6FFFF));
    return icon.Finish();
}

std::shared_ptr<Sprite> Shovel() {
    Icon icon("Icons/GardenShovel");
    icon.Shadow(Poly({{46, 6}, {76, 30}, {62, 46}, {32, 22}}));
    icon.Part(Shape::Line({26, 80}, {58, 40}, 10), Color::Hex(0xC98B4EFF), Color::Hex(0x8A5429FF));
    icon.Part(Shape::Line({14, 80}, {34, 90}, 10), Color::Hex(0xC98B4EFF), Color::Hex(0x8A5429FF));
    // The blade is drawn after the handle and covers its lower end at (58, 40).
    icon.Part(Poly({{46, 40}, {74, 60}, {92, 22}, {84, 6}, {60, 4}}), Color::Hex(0xDDE4EAFF), Color::Hex(0x7D8A96FF));
    icon.Detail(Shape::Line({62, 12}, {80, 40}, 3.0f), Color(1, 1, 1, 0.6f));
    return icon.Finish();
}

std::shared_ptr<Sprite> GrassCutter() {
    Icon icon("Icons/GrassCutter");
    icon.Shadow(Box(20, 16, 56, 28, 10));
    // The layers run from the handle to the body to the wheels: the body hides the handle's foot
    // at (56, 46), and the wheels, reaching up to y 30, overlap the body's bottom edge at y 24.
    icon.Part(Shape::Line({56, 46}, {80, 86}, 6), Color::Hex(0x9AA4ADFF), Color::Hex(0x5C6670FF));
    icon.Part(Shape::Line({72, 86}, {90, 80}, 7), Color::Hex(0x2F2F33FF), Color::Hex(0x1B1B1EFF));
    icon.Part(Box(16, 24, 58, 28, 10), Color::Hex(0xE8493CFF), Color::Hex(0x9E2620FF));
    icon.Detail(Box(22, 42, 34, 5, 2.5f), Color(1, 1, 1, 0.45f));
    icon.Part(Circle(26, 20, 10), Color::Hex(0x3A3A40FF), Color::Hex(0x1E1E22FF));
    icon.Part(Circle(64, 20, 10), Color::Hex(0x3A3A40FF), Color::Hex(0x1E1E22FF));
    icon.Detail(Circle(26, 20, 4), Color::Hex(0xC9CED3FF));
    icon.Detail(Circle(64, 20, 4), Color::Hex(0xC9CED3FF));
    for (float x : {8.0f, 14.0f, 80.0f, 86.0f})
        icon.Detail(Shape::Line({x, 8}, {x + 2, 20}, 3), Color::Hex(0x5DBB46FF));
    return icon.Finish();
}

// Both corpses lie with the head to the right and share the face; the flag picks the body. The
// shirt and skin shades are derived from the two colours passed in.
std::shared_ptr<Sprite> Corpse(const std::string& name, const Color& skin, const Color& shirt, bool crawler) {
    Icon icon(name);
    icon.Shadow(Box(10, 20, 76, 26, 12));
    if (crawler) {
        // The legs start at y 30, inside the body whose bottom is at y 26, so the body drawn next
        // hides their tops. Each slants left: the first runs from (22, 30) to (14, 14).
        for (float x : {22.0f, 40.0f, 58.0f})
            icon.Part(Shape::Line({x, 30}, {x - 8, 14}, 6), skin * 0.8f + Color(0, 0, 0, 0.2f));
        icon.Part(Box(14, 26, 56, 24, 12), shirt, shirt * 0.6f + Color(0, 0, 0, 0.4f));
        icon.Part(Circle(72, 40, 16), skin, skin * 0.65f + Color(0, 0, 0, 0.35f));
    } else {
        icon.Part(Box(8, 22, 52, 26, 10), shirt, shirt * 0.6f + Color(0, 0, 0, 0.4f));
        icon.Part(Shape::Line({14, 50}, {34, 62}, 8), skin, skin * 0.7f + Color(0, 0, 0, 0.3f));
        icon.Part(Circle(70, 40, 19), skin, skin * 0.65f + Color(0, 0, 0, 0.35f));
    }
    // Crossed-out eyes: it is down for good.
    const glm::vec2 face{crawler ? 72.0f : 70.0f, 42.0f};
    // The face's x repeats the head's centre from the branch above, so moving a head means moving
    // it too. For the crawler the eyes land at (66, 44) and (78, 44).
    for (float dx : {-6.0f, 6.0f}) {
        const glm::vec2 e = face + glm::vec2(dx, 2);
        // Two diagonals of a 6 px square make the cross: for an eye at (66, 44), one from (63, 41)
        // to (69, 47) and one from (63, 47) to (69, 41).
        icon.Detail(Shape::Line(e - glm::vec2(3, 3), e + glm::vec2(3, 3), 2.5f), Ink);
        icon.Detail(Shape::Line(e + glm::vec2(-3, 3), e + glm::vec2(3, -3), 2.5f), Ink);
    }
    icon.Detail(Shape::Line(face + glm::vec2(-5, -8), face + glm::vec2(5, -7), 2.5f), Ink);
    return icon.Finish();
}

std::shared_ptr<Sprite> Bag() {
    Icon icon("Icons/Bag");
    icon.Shadow(Box(16, 12, 64, 58, 18));
    // The handle is a whole ring centred at y 70; the body, with its top at y 72, covers the lower
    // part and leaves an arch.
    icon.Part(Shape::Ring({48, 70}, 14, 7), Color::Hex(0x8A5A2EFF));
    icon.Part(Box(14, 12, 68, 60, 18), Color::Hex(0xD9A05BFF), Color::Hex(0x9C6431FF));
    icon.Part(Box(30, 44, 36, 14, 6), Color::Hex(0xB57A3EFF), Color::Hex(0x8A5A2EFF));
    icon.Detail(Circle(48, 50, 3.5f), Color::Hex(0xF2D27AFF));
    return icon.Finish();
}

std::shared_ptr<Sprite> Gear() {
    Icon icon("Icons/Gear");
    std::vector<glm::vec2> teeth;
    // The loop stops before 32 because that point would repeat the first one.
    for (int i = 0; i < 32; ++i) {
        const float a = 6.28318f * static_cast<float>(i) / 32.0f;
        // Points go in pairs, two at radius 40 and then two at 31, which gives flat tips and flat
        // gaps. Four points make one tooth, so 32 points make 8 teeth.
        const float r = (i / 2) % 2 == 0 ? 40.0f : 31.0f;
        teeth.push_back({48 + std::cos(a) * r, 48 + std::sin(a) * r});
    }
    icon.Shadow(Circle(48, 48, 36));
    icon.Part(Poly(teeth), Color::Hex(0xC8D2DCFF), Color::Hex(0x6E7C8AFF));
    icon.Part(Circle(48, 48, 13), Color::Hex(0x3B4652FF), Color::Hex(0x222A33FF));
    return icon.Finish();
}

std::shared_ptr<Sprite> Cross() {
    Icon icon("Icons/Cross");
    icon.Part(Circle(48, 48, 38), Color::Hex(0xE35A4FFF), Color::Hex(0xA12E27FF));
    icon.Detail(Shape::Line({32, 32}, {64, 64}, 10), Color::Hex(0xFFF4EEFF));
    icon.Detail(Shape::Line({32, 64}, {64, 32}, 10), Color::Hex(0xFFF4EEFF));
    return icon.Finish();
}

// The community channel: a speech bubble with three dots.
std::shared_ptr<Sprite> Community() {
    Icon icon("Icons/Community");
    icon.Shadow(Box(12, 30, 72, 50, 16));
    icon.Part(Box(12, 32, 72, 50, 16), Color::Hex(0x5FC7F0FFu), Color::Hex(0x2A7FB0FFu));
    icon.Part(Poly({{26, 36}, {44, 36}, {22, 14}}), Color::Hex(0x5FC7F0FFu), Color::Hex(0x2A7FB0FFu));
    // The dots stand at the bubble's middle height, 32 + 50 / 2 = 57, and 16 px apart around its
    // centre at x 48.
    for (float x : {32.0f, 48.0f, 64.0f}) icon.Detail(Circle(x, 57, 6), Color::Hex(0xFFFFFFFFu));
    return icon.Finish();
}

std::shared_ptr<Sprite> Arrow(const std::string& name, bool left) {
    Icon icon(name);
    const float s = left ? -1.0f : 1.0f;
    // Mirrors x about the centre when s is -1, so one list of points serves both arrows: the tip
    // at 70 stays at 70 for the right one and becomes 48 - 22 = 26 for the left one.
    const auto x = [s](float v) { return 48 + s * (v - 48); };
    icon.Part(Circle(48, 48, 38), Color::Hex(0x3FA7DDFF), Color::Hex(0x1C5F8CFF));
    icon.Detail(Poly({{x(30), 42}, {x(50), 42}, {x(50), 30}, {x(70), 48}, {x(50), 66}, {x(50), 54}, {x(30), 54}}),
                Color::Hex(0xF4FBFFFF));
    return icon.Finish();
}

std::shared_ptr<Sprite> Coin(const std::string& name) {
    Icon icon(name);
    icon.Shadow(Circle(48, 48, 34));
    icon.Part(Circle(48, 48, 36), Color::Hex(0xFFD85CFF), Color::Hex(0xC98A16FF));
    icon.Detail(Shape::Ring({48, 48}, 27, 3.5f), Color::Hex(0xB5740EFF));
    icon.Detail(Box(42, 30, 12, 36, 5), Color::Hex(0xFFF1B0FF));
    icon.Detail(Circle(34, 62, 5), Color(1, 1, 1, 0.55f));
    return icon.Finish();
}

std::shared_ptr<Sprite> Lock(const std::string& name) {
    Icon icon(name);
    icon.Shadow(Box(18, 10, 60, 48, 10));
    // The shackle is a full ring whose lower half disappears under the body, since the ring is
    // centred at y 62 and the body's top is at y 60.
    icon.Part(Shape::Ring({48, 62}, 17, 8), Color::Hex(0xAEB8C2FF), Color::Hex(0x6C7782FF));
    icon.Part(Box(16, 10, 64, 50, 10), Color::Hex(0xF2C14EFF), Color::Hex(0xB5801CFF));
    icon.Detail(Circle(48, 40, 7), Ink);
    // The slot reaches up to y 38, inside the disc above it, so the two ink shapes merge into one
    // keyhole.
    icon.Detail(Box(45, 22, 6, 16, 3), Ink);
    return icon.Finish();
}

// A heap of dark crumbly earth.
std::shared_ptr<Sprite> Soil() {
    Icon icon("Icons/FertileSoil");
    std::vector<glm::vec2> heap;
    // A dome of 17 points from (86, 22) over (48, 62) to (10, 22); its ends set the flat base.
    for (int i = 0; i <= 16; ++i) {
        const float a = 3.14159f * static_cast<float>(i) / 16.0f;
        heap.push_back({48 + std::cos(a) * 38, 22 + std::sin(a) * 40});
    }
    icon.Shadow(Poly(heap));
    icon.Part(Poly(heap), Color::Hex(0x8A5A34FF), Color::Hex(0x4A2C18FF));
    for (glm::vec3 crumb : {glm::vec3(34, 40, 5), glm::vec3(56, 48, 6), glm::vec3(46, 30, 4), glm::vec3(66, 32, 4)})
        icon.Detail(Circle(crumb.x, crumb.y, crumb.z), Color::Hex(0x2E1A0EFF));
    // The sprout is rooted just below the crest at y 62, so it appears to grow out of the heap.
    icon.Detail(Leaf({50, 60}, {62, 76}, 5), Color::Hex(0x5FB04AFF));
    return icon.Finish();
}

// A seed packet in the plant's colour with a seed on it.
std::shared_ptr<Sprite> SeedPacket(const std::string& name, const Color& color) {
    Icon icon(name);
    icon.Shadow(Box(22, 10, 52, 76, 6));
    icon.Part(Box(22, 10, 52, 76, 6), Color::Hex(0xF1E3C2FF), Color::Hex(0xC8B48AFF));
    icon.Part(Box(28, 34, 40, 36, 5), color, color * 0.7f + Color(0, 0, 0, 0.3f));
    // The radius of 6 is half the height of 12, which rounds the ends fully.
    icon.Part(Shape::RoundedRect({40, 14, 16, 12}, CornerRadii::All(6)), Color::Hex(0xD9B86AFF), Color::Hex(0x8E6E30FF));
    icon.Detail(Shape::Line({26, 78}, {70, 78}, 3), Color::Hex(0xB39A6AFF));
    return icon.Finish();
}

// A petri dish with colonies of a gene culture in its colour.
std::shared_ptr<Sprite> CultureDish(const std::string& name, const Color& culture, const Color& edge) {
    Icon icon(name);
    icon.Shadow(Circle(48, 44, 34));
    icon.Part(Circle(48, 46, 34), Color::Hex(0xE6EEF2FF), Color::Hex(0x8A9AA6FF));
    // The smaller disc leaves 34 - 27 = 7 px of the pale dish around it, of which its own outline
    // takes 3.
    icon.Part(Circle(48, 46, 27), culture, edge);
    for (glm::vec3 colony : {glm::vec3(38, 52, 6), glm::vec3(58, 50, 5), glm::vec3(48, 36, 7), glm::vec3(60, 36, 3)})
        icon.Detail(Circle(colony.x, colony.y, colony.z), edge);
    icon.Detail(Circle(36, 62, 5), Color(1, 1, 1, 0.55f));
    return icon.Finish();
}

// A flask of glowing cyan catalyst.
std::shared_ptr<Sprite> Catalyst() {
    Icon icon("Icons/BioCatalyst");
    icon.Shadow(Circle(48, 34, 26));
    icon.Part(Box(40, 54, 16, 28, 4), Color::Hex(0xDDEFF2FF), Color::Hex(0x9AB5BBFF));
    // The bulb is drawn over the neck: it reaches y 60 while the neck starts at y 54, so the joint
    // is hidden.
    icon.Part(Circle(48, 34, 26), Color::Hex(0x7FF0E0FF), Color::Hex(0x1C8C8CFF));
    icon.Detail(Circle(40, 40, 5), Color(1, 1, 1, 0.55f));
    icon.Detail(Circle(56, 28, 3), Color(1, 1, 1, 0.45f));
    icon.Part(Box(38, 80, 20, 8, 3), Color::Hex(0x8A6A4AFF), Color::Hex(0x5A402AFF));
    return icon.Finish();
}

// A white laboratory pot with a green band.
std::shared_ptr<Sprite> LabPot() {
    Icon icon("Icons/LaboratoryPot");
    icon.Shadow(Poly({{20, 70}, {76, 70}, {66, 14}, {30, 14}}));
    icon.Part(Poly({{20, 70}, {76, 70}, {66, 14}, {30, 14}}), Color::Hex(0xF2F5F7FF), Color::Hex(0xA9B4BCFF));
    // The rim overlaps the top 4 px of the tapered body and covers its upper edge.
    icon.Part(Box(16, 66, 64, 14, 4), Color::Hex(0xE3E8ECFF), Color::Hex(0x98A4ADFF));
    // At y 46 the slanting walls are at about x 24.3 and 71.7, so the band's ends depend on the
    // taper and have to follow it.
    icon.Detail(Shape::Line({26, 46}, {70, 46}, 6), Color::Hex(0x4FAE3AFF));
    return icon.Finish();
}

} // namespace

// The merchant's goods.
std::shared_ptr<Sprite> SoilBag() {
    Icon icon("Icons/FertileSoil");
    icon.Shadow(Box(18, 8, 60, 70, 12));
    icon.Part(Box(18, 10, 60, 66, 12), Color::Hex(0xC9A66BFF), Color::Hex(0x7E5F31FF));
    icon.Part(Box(24, 58, 48, 16, 6), Color::Hex(0x5B3A22FF), Color::Hex(0x3A2414FF));
    icon.Detail(Circle(48, 36, 9), Color::Hex(0x5DBB46FF));
    return icon.Finish();
}

std::shared_ptr<Sprite> Seed() {
    Icon icon("Icons/PeaShooterSeed");
    icon.Shadow(Circle(48, 40, 26));
    icon.Part(Circle(48, 44, 24), Color::Hex(0xD8C27AFF), Color::Hex(0x8C7736FF));
    // The shoot starts at y 66, inside the seed whose top is at y 68, so no gap shows between
    // them.
    icon.Part(Shape::Line({48, 66}, {60, 86}, 6), Color::Hex(0x5DBB46FF), Color::Hex(0x3F8F25FF));
    icon.Detail(Circle(40, 52, 6), Color(1, 1, 1, 0.5f));
    return icon.Finish();
}

// One drawing serves several goods that differ by colour alone; the liquid shades from the first
// colour at the top to the second at the bottom.
std::shared_ptr<Sprite> Flask(const std::string& name, const Color& liquid, const Color& edge) {
    Icon icon(name);
    icon.Shadow(Circle(48, 34, 28));
    icon.Part(Box(40, 56, 16, 30, 4), Color::Hex(0xDDE4EAFF), Color::Hex(0x7D8A96FF));
    icon.Part(Circle(48, 36, 26), liquid, edge);
    icon.Detail(Circle(38, 44, 7), Color(1, 1, 1, 0.55f));
    return icon.Finish();
}

std::shared_ptr<Sprite> LaboratoryPot() {
    Icon icon("Icons/LaboratoryPot");
    icon.Shadow(Poly({{18, 76}, {78, 76}, {68, 10}, {28, 10}}));
    icon.Part(Poly({{16, 80}, {80, 80}, {68, 12}, {28, 12}}), Color::Hex(0xB8C7D6FF), Color::Hex(0x5F7182FF));
    // The rim spans y 70 to 84 and hides the body's upper edge at y 80.
    icon.Part(Box(12, 70, 72, 14, 5), Color::Hex(0x8FA3B7FF), Color::Hex(0x4C5D6EFF));
    icon.Detail(Shape::Line({34, 24}, {30, 62}, 3.0f), Color(1, 1, 1, 0.6f));
    return icon.Finish();
}

// Paints every icon at the moment of the call and hands each finished sprite to the registry. The
// names written here or in the drawing functions are the ones IconNames and GlyphNames repeat.
void AddIconArt(SpriteRegistry& registry) {
    registry.Add(Shooter("Icons/PeaShooter", Color::Hex(0x8BD64BFF), Color::Hex(0x3F8F25FF), Color::Hex(0x4FAE3AFF), false));
    registry.Add(Shooter("Icons/FrostPeaShooter", Color::Hex(0x9EE4FFFF), Color::Hex(0x3A8DC8FF), Color::Hex(0x5FC7B8FF), true));
    registry.Add(Watermelon());
    registry.Add(GustMushroom());
    registry.Add(Shovel());
    registry.Add(GrassCutter());
    registry.Add(SoilBag());
    registry.Add(Seed());
    registry.Add(Flask("Icons/BioCatalyst", Color::Hex(0x8BD64BFF), Color::Hex(0x3F8F25FF)));
    registry.Add(Flask("Icons/GrowthAccelerator", Color::Hex(0xF2C94CFF), Color::Hex(0xA27A12FF)));
    registry.Add(Flask("Icons/GeneEnhancer", Color::Hex(0xC58BFFFF), Color::Hex(0x6A3AA8FF)));
    registry.Add(LaboratoryPot());
    registry.Add(Corpse("Icons/ZombieCorpse", Color::Hex(0x9CC27AFF), Color::Hex(0x6B5B9AFF), false));
    registry.Add(Corpse("Icons/CrawlerCorpse", Color::Hex(0xB0A77CFF), Color::Hex(0x7A4B3AFF), true));
    registry.Add(Soil());
    registry.Add(SeedPacket("Icons/PeaShooterSeed", Color::Hex(0x8BD64BFF)));
    registry.Add(SeedPacket("Icons/FrostPeaShooterSeed", Color::Hex(0x9EE4FFFF)));
    registry.Add(SeedPacket("Icons/GustMushroomSeed", Color::Hex(0x7FD6E8FF)));
    registry.Add(SeedPacket("Icons/WatermelonSeed", Color::Hex(0x5DBB46FF)));
    registry.Add(Catalyst());
    registry.Add(CultureDish("Icons/FrostGeneCulture", Color::Hex(0x9EE4FFFF), Color::Hex(0x2F78B0FF)));
    registry.Add(CultureDish("Icons/SporeGeneCulture", Color::Hex(0xC7A6F0FF), Color::Hex(0x6E4AA8FF)));
    registry.Add(CultureDish("Icons/MelonGeneCulture", Color::Hex(0xA6E07AFF), Color::Hex(0x3E8A2AFF)));
    registry.Add(LabPot());
    registry.Add(Bag());
    registry.Add(Gear());
    registry.Add(Cross());
    registry.Add(Community());
    registry.Add(Arrow("Icons/ArrowLeft", true));
    registry.Add(Arrow("Icons/ArrowRight", false));
    registry.Add(Coin("Icons/Coin"));
    registry.Add(Lock("Icons/Lock"));
    // The coin and the lock are painted a second time under these names, each with a texture of
    // its own, so a change to the drawing shows in both.
    registry.Add(Coin("UiArt/Coin"));
    registry.Add(Lock("UiArt/Lock"));
}

} // namespace Content::UiArt
