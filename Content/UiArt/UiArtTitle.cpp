// The title and loading screen's scenery: sky, sun, clouds, hills, meadow, fence, beds
// with sprouts, a zombie hand coming up through the soil, the wooden name sign and the
// loading bar's frame. Small textures: the canvas stretches or tiles them.
#include <cmath>

#include "Content/UiArt/UiArt.h"
#include "Content/UiArt/UiArtPainting.h"

namespace Content::UiArt {

using namespace Engine::UI;

namespace {

constexpr float Pi = 3.14159265f;

// Shared so that pieces match: Bark rims the sign and the bar frame, the soil pair colours both
// the bed and the hand's mound, and the leaf pair both the sprout and the sprig.
const Color Bark = Color::Hex(0x4A2A12FF);
const Color Soil = Color::Hex(0x6B4424FF);
const Color SoilDark = Color::Hex(0x4A2D16FF);
const Color LeafLight = Color::Hex(0x8CE04AFF);
const Color LeafDark = Color::Hex(0x3E9A2AFF);
const Color ZombieGreen = Color::Hex(0x8DB368FF);
const Color ZombieDark = Color::Hex(0x55773DFF);

// Heights are in texture pixels with y growing upwards, so top is the larger number. They don't
// follow the shape being filled, which lets several overlapping shapes share one unbroken
// gradient.
Paint Vertical(float top, const Color& topColor, float bottom, const Color& bottomColor) {
    return Paint::Linear({0, top}, topColor, {0, bottom}, bottomColor);
}

// A texture covered edge to edge by a top-to-bottom gradient.
std::shared_ptr<Sprite> Gradient(const std::string& name, int width, int height, const Color& top, const Color& bottom) {
    auto texture = Texture::Create(width, height, name);
    Painter painter(*texture);
    // Overhangs the texture by 2 pixels on every side, so the rectangle's own edge is cut off and
    // the outermost pixels are fully covered.
    painter.Fill(Shape::RoundedRect({-2, -2, width + 4.0f, height + 4.0f}, {}),
                 Vertical(static_cast<float>(height), top, 0, bottom));
    return Sprite::Create(name, texture);
}

std::shared_ptr<Sprite> Sun(const std::string& name) {
    auto texture = Texture::Create(128, 128, name);
    Painter painter(*texture);
    const glm::vec2 c{64, 64};
    // The halo fades to zero alpha exactly at the disc's radius, so it ends without a visible
    // edge.
    painter.Fill(Shape::Disc(c, 63), Paint::Radial(c, 63, Color::Hex(0xFFF2A0A0), Color::Hex(0xFFE08000)));
    // Twelve triangular rays, 30 degrees apart. The first points right, with its base corners at
    // (98, 71) and (98, 57) and its tip at (120, 64). The bases start at 34 from the centre and
    // the sun's body ends at 31, which leaves a narrow gap with the halo showing through.
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / 12.0f;
        const glm::vec2 d{std::cos(a), std::sin(a)};
        const glm::vec2 side{-d.y, d.x};
        painter.Fill(Shape::Polygon({c + d * 34.0f + side * 7.0f, c + d * 56.0f, c + d * 34.0f - side * 7.0f}),
                     Paint::Solid(Color::Hex(0xFFD54AE0)));
    }
    painter.Fill(Shape::Disc(c, 31), Paint::Solid(Color::Hex(0xF0A020FF)));
    // Three pixels smaller than the orange disc beneath, which remains visible as the rim. The
    // gradient spans this disc's own height, 64 - 28 to 64 + 28.
    painter.Fill(Shape::Disc(c, 28), Paint::Linear({0, 92}, Color::Hex(0xFFF6A8FF), {0, 36}, Color::Hex(0xFFC232FF)));
    painter.Fill(Shape::Disc({54, 76}, 8), Paint::Solid(Color(1, 1, 1, 0.5f)));
    return Sprite::Create(name, texture);
}

// Each puff is a disc: x and y are its centre, z its radius. All shadows are painted before any
// puff, so no puff casts a shadow on its neighbour and the discs merge into one cloud.
std::shared_ptr<Sprite> Cloud(const std::string& name) {
    auto texture = Texture::Create(128, 64, name);
    Painter painter(*texture);
    // One gradient across the whole cloud rather than one per puff, which would show the seams
    // where discs overlap.
    const Paint white = Vertical(60, Color::White(), 8, Color::Hex(0xD6E6F4FF));
    for (const glm::vec3 puff : {glm::vec3(30, 24, 17), glm::vec3(54, 34, 24), glm::vec3(80, 30, 20), glm::vec3(100, 22, 14),
                                 glm::vec3(64, 20, 16)}) {
        painter.DropShadow(Shape::Disc({puff.x, puff.y}, puff.z), 3, {0, -2}, Color(0.2f, 0.35f, 0.55f, 0.12f));
    }
    // Must stay the same list as the one above, or puffs and shadows drift apart.
    for (const glm::vec3 puff : {glm::vec3(30, 24, 17), glm::vec3(54, 34, 24), glm::vec3(80, 30, 20), glm::vec3(100, 22, 14),
                                 glm::vec3(64, 20, 16)}) {
        painter.Fill(Shape::Disc({puff.x, puff.y}, puff.z), white);
    }
    return Sprite::Create(name, texture);
}

// Two rows of rolling hills, the far one hazy.
std::shared_ptr<Sprite> Hills(const std::string& name) {
    auto texture = Texture::Create(256, 64, name);
    Painter painter(*texture);
    // The centres lie below the texture, so only the caps of large discs show. Each far hill peaks
    // at y 40, for example -30 + 70.
    for (const glm::vec3 hill : {glm::vec3(20, -30, 70), glm::vec3(120, -60, 100), glm::vec3(230, -40, 80)}) {
        painter.Fill(Shape::Disc({hill.x, hill.y}, hill.z), Vertical(64, Color::Hex(0x7FB58AFF), 0, Color::Hex(0x6AA274FF)));
    }
    // The near hills peak at y 30 (-70 + 100 and -80 + 110) and are painted second, so the far row
    // shows above and between them.
    for (const glm::vec3 hill : {glm::vec3(60, -70, 100), glm::vec3(190, -80, 110)}) {
        painter.Fill(Shape::Disc({hill.x, hill.y}, hill.z), Vertical(40, Color::Hex(0x5E9E3EFF), 0, Color::Hex(0x4C8A32FF)));
    }
    return Sprite::Create(name, texture);
}

// One picket and its share of the two rails, tiled along the meadow's edge.
std::shared_ptr<Sprite> Fence(const std::string& name) {
    auto texture = Texture::Create(48, 64, name);
    Painter painter(*texture);
    const Color wood = Color::Hex(0xF4E8CCFF), shade = Color::Hex(0xC9B48CFF), rim = Color::Hex(0x8A6E48FF);
    // Rails run past both sides of the texture, so no rim closes their ends and they continue from
    // one tile to the next.
    for (const float y : {16.0f, 38.0f}) {
        painter.Fill(Shape::RoundedRect({-2, y, 52, 8}, {}), Paint::Solid(rim));
        // Five pixels of wood centred on the eight of rim, leaving a 1.5 pixel line above and
        // below: for y 16 the rim covers 16 to 24 and the wood 17.5 to 22.5.
        painter.Fill(Shape::RoundedRect({-2, y + 1.5f, 52, 5}, {}), Vertical(y + 6.5f, wood, y + 1.5f, shade));
    }
    // Painted after the rails, so it stands in front of them. It is 20 wide and centred in the 48
    // pixel tile, which sets the spacing between pickets.
    const Shape picket = Shape::Polygon({{14, 0}, {34, 0}, {34, 50}, {24, 62}, {14, 50}});
    painter.Fill(Shape::Grow(picket, 1.5f), Paint::Solid(rim));
    painter.Fill(picket, Paint::Linear({14, 0}, wood, {34, 0}, shade));
    return Sprite::Create(name, texture);
}

std::shared_ptr<Sprite> Sprout(const std::string& name) {
    auto texture = Texture::Create(48, 48, name);
    Painter painter(*texture);
    // The stem goes first, so the leaves growing from its upper end cover the joint.
    painter.Fill(Shape::Line({24, 4}, {24, 24}, 4.5f), Paint::Solid(LeafDark));
    for (const glm::vec2 tip : {glm::vec2(4, 34), glm::vec2(44, 40)}) {
        // The width given to LeafShape is measured to each side of the axis, so 8 makes a leaf
        // about 16 across at its middle.
        const Shape leaf = LeafShape({24, 24}, tip, 8);
        painter.Fill(Shape::Grow(leaf, 1.5f), Paint::Solid(Color::Hex(0x2C6A1EFF)));
        painter.Fill(leaf, Vertical(42, LeafLight, 22, LeafDark));
        // The vein stops at 70 percent of the way to the tip: for the tip (4, 34) it ends at (10,
        // 31).
        painter.Fill(Shape::Line({24, 24}, glm::vec2(24, 24) + (tip - glm::vec2(24, 24)) * 0.7f, 1.2f),
                     Paint::Solid(Color::Hex(0x2C6A1E90)));
    }
    return Sprite::Create(name, texture);
}

// A raised bed of dark soil with furrows.
std::shared_ptr<Sprite> Bed(const std::string& name) {
    auto texture = Texture::Create(128, 40, name);
    Painter painter(*texture);
    const Shape bed = Shape::RoundedRect({3, 3, 122, 30}, CornerRadii::All(14));
    painter.DropShadow(bed, 3, {0, -2}, Color(0, 0, 0, 0.3f));
    // The gradient ends match the bed's top and bottom edges, 3 + 30 and 3.
    painter.Fill(bed, Vertical(33, Soil, 3, SoilDark));
    for (const float y : {12.0f, 22.0f}) {
        // Partly transparent, so the soil's gradient still shows through the furrows.
        painter.Fill(Shape::Line({16, y}, {112, y}, 2.5f), Paint::Solid(Color::Hex(0x3A220FB0)));
    }
    painter.Fill(Shape::Stroke(bed, 2.0f), Paint::Solid(Color::Hex(0x8A5E36FF)));
    return Sprite::Create(name, texture);
}

// A zombie's hand and torn sleeve reaching up out of a mound of soil.
std::shared_ptr<Sprite> ZombieHand(const std::string& name) {
    auto texture = Texture::Create(96, 128, name);
    Painter painter(*texture);
    const Color ink = Color::Hex(0x1E2A14FF);
    // Paints one piece with its own ink outline, lit from the left. The gradient follows the
    // shape's bounds, so each piece runs the full range from light to dark wherever it sits.
    // Pieces cover what was painted before them, so the order of the calls decides what is in
    // front.
    const auto part = [&](const Shape& shape, const Color& light, const Color& dark) {
        painter.Fill(Shape::Grow(shape, 2.5f), Paint::Solid(ink));
        painter.Fill(shape, Paint::Linear({shape.Bounds.X, 0}, light, {shape.Bounds.XMax(), 0}, dark));
    };
    const Shape arm = Shape::Polygon({{36, 10}, {56, 10}, {58, 70}, {38, 70}});
    part(arm, ZombieGreen, ZombieDark);
    // The fingers, spread and crooked, then the palm over their roots.
    part(Shape::Line({40, 82}, {26, 110}, 8), ZombieGreen, ZombieDark);
    part(Shape::Line({46, 86}, {42, 118}, 8), ZombieGreen, ZombieDark);
    part(Shape::Line({52, 86}, {58, 116}, 8), ZombieGreen, ZombieDark);
    part(Shape::Line({56, 80}, {70, 104}, 7.5f), ZombieGreen, ZombieDark);
    // The shortest digit, leaving the palm lower down than the others, reads as the thumb.
    part(Shape::Line({38, 72}, {22, 86}, 7.5f), ZombieGreen, ZombieDark);
    // Filled directly rather than through part: an ink outline here would cut the fingers off from
    // the hand. The rectangle spans x 34 to 62 and y 64 to 88, which holds the starting points of
    // all five digits and the top of the arm.
    painter.Fill(Shape::RoundedRect({34, 64, 28, 24}, CornerRadii::All(10)), Paint::Solid(ZombieGreen));
    // The torn sleeve.
    const Shape sleeve = Shape::Polygon({{30, 10}, {62, 10}, {64, 44}, {58, 38}, {53, 46}, {47, 38}, {41, 47}, {35, 39}, {29, 44}});
    // Comes after the arm so the cloth wraps it. The zigzag edge between y 38 and 47 leaves bare
    // arm visible up to the palm.
    part(sleeve, Color::Hex(0x6A7CA8FF), Color::Hex(0x44547EFF));
    painter.Fill(Shape::Line({42, 26}, {52, 20}, 2.0f), Paint::Solid(Color::Hex(0x2E3A5AFF)));
    // The mound it broke through.
    const Shape mound = Shape::RoundedRect({2, -20, 92, 42}, CornerRadii::All(21));
    // Has to follow the arm and sleeve: both end in a straight cut at y 10, which the mound hides
    // by reaching up to 22. Its rectangle starts at -20, so the lower rounding falls outside the
    // texture and only the domed upper part shows.
    painter.Fill(Shape::Grow(mound, 2.0f), Paint::Solid(Color::Hex(0x2E1A0AFF)));
    painter.Fill(mound, Vertical(22, Soil, 0, SoilDark));
    // The third clod reaches y 26, above the mound's top at 22, and breaks its flat outline.
    for (const glm::vec3 clod : {glm::vec3(18, 16, 5), glm::vec3(74, 14, 6), glm::vec3(62, 22, 4)}) {
        painter.Fill(Shape::Disc({clod.x, clod.y}, clod.z), Paint::Solid(Color::Hex(0x805432FF)));
    }
    return Sprite::Create(name, texture);
}

// The plank the game's name is written on: warm wood with grain, a dark rim and nails.
std::shared_ptr<Sprite> Sign(const std::string& name) {
    auto texture = Texture::Create(192, 96, name);
    Painter painter(*texture);
    // Leaves 12 pixels below but 8 on the other sides, because the shadow is shifted down by 4.
    const Engine::Rect body{8, 12, 176, 76};
    const Shape board = Shape::RoundedRect(body, CornerRadii::All(18));
    painter.DropShadow(board, 7, {0, -4}, Color(0, 0, 0, 0.45f));
    painter.Fill(board, Vertical(body.YMax(), Color::Hex(0xC98A4CFF), body.Y, Color::Hex(0x8E5428FF)));
    // The grain runs from x 30 to 162, the columns between the side borders set at the end, so it
    // lengthens with the sign.
    for (const float y : {34.0f, 58.0f}) {
        painter.Fill(Shape::Line({30, y}, {162, y}, 1.5f), Paint::Solid(Color::Hex(0x6E3E1A70)));
    }
    // A light bevel set 5 pixels inside the board. Its alpha reaches zero at y 50, the middle of
    // the board, so only the upper half catches light.
    painter.Fill(Shape::Stroke(Shape::RoundedRect({13, 17, 166, 66}, CornerRadii::All(13)), 2.0f),
                 Vertical(83, Color::Hex(0xF0C08080), 50, Color::Hex(0xF0C08000)));
    painter.Fill(Shape::Stroke(board, 5.0f), Paint::Solid(Bark));
    // Each nail lies wholly inside a corner of the border below, so it stays round when the sign
    // is stretched. Moving one past x 30 or 162, or past y 34 or 66, would smear it.
    for (const glm::vec2 nail : {glm::vec2(24, 28), glm::vec2(168, 28), glm::vec2(24, 72), glm::vec2(168, 72)}) {
        painter.Fill(Shape::Disc(nail, 4), Paint::Solid(Color::Hex(0x3A2A1EFF)));
        // The glint sits up and to the left of the nail's centre.
        painter.Fill(Shape::Disc(nail + glm::vec2(-1, 1), 1.6f), Paint::Solid(Color::Hex(0xB8A890FF)));
    }
    // Left, bottom, right, top; the bottom is 4 larger to take in the deeper margin under the
    // board.
    return Sprite::Create(name, texture, {}, {30, 34, 30, 30});
}

// Leaves sprouting from the sign's corner.
std::shared_ptr<Sprite> Sprig(const std::string& name) {
    auto texture = Texture::Create(80, 64, name);
    Painter painter(*texture);
    const glm::vec2 root{8, 8};
    // Painted in this order, so the narrow third leaf, whose direction falls between the other
    // two, lies on top of both. The entries must all have the same pair type: a width written
    // without its f would be a double and the list would not compile.
    for (const auto& [tip, width] : {std::pair{glm::vec2(70, 26), 11.0f}, std::pair{glm::vec2(40, 58), 10.0f},
                                     std::pair{glm::vec2(62, 52), 8.0f}}) {
        const Shape leaf = LeafShape(root, tip, width);
        painter.Fill(Shape::Grow(leaf, 2.0f), Paint::Solid(Color::Hex(0x24561AFF)));
        painter.Fill(leaf, Vertical(60, LeafLight, 8, LeafDark));
        // The vein covers three quarters of the leaf; for the tip (62, 52) it ends at (48.5, 41).
        painter.Fill(Shape::Line(root, root + (tip - root) * 0.75f, 1.4f), Paint::Solid(Color::Hex(0x24561A90)));
    }
    return Sprite::Create(name, texture);
}

// The loading bar's frame: a wooden rim around a sunken dark track.
std::shared_ptr<Sprite> BarFrame(const std::string& name) {
    auto texture = Texture::Create(64, 40, name);
    Painter painter(*texture);
    // Radius 16 is half the height of 32, which makes the ends half circles.
    const Shape rim = Shape::RoundedRect({3, 5, 58, 32}, CornerRadii::All(16));
    painter.DropShadow(rim, 4, {0, -2}, Color(0, 0, 0, 0.4f));
    painter.Fill(rim, Vertical(37, Color::Hex(0xC98A4CFF), 5, Color::Hex(0x7E4A22FF)));
    painter.Fill(Shape::Stroke(rim, 2.5f), Paint::Solid(Bark));
    // Inset by 6 on every side, with the radius reduced by the same 6, so the wooden rim is
    // equally thick all the way round, curves included. Change the inset and the radius together.
    const Shape track = Shape::RoundedRect({9, 11, 46, 20}, CornerRadii::All(10));
    // Darker at the top than at the bottom, the reverse of the rim, which makes the track look
    // sunk.
    painter.Fill(track, Vertical(31, Color::Hex(0x241608FF), 11, Color::Hex(0x3E2A16FF)));
    // 19 is the side margin of 3 plus the end radius of 16, so the round ends keep their shape and
    // the 26 columns between them stretch.
    return Sprite::Create(name, texture, {}, {19, 19, 19, 19});
}

// The loading curtain: the night before the garden's morning, with a few stars.
std::shared_ptr<Sprite> Night(const std::string& name) {
    auto texture = Texture::Create(256, 144, name);
    Painter painter(*texture);
    painter.Fill(Shape::RoundedRect({-2, -2, 260, 148}, {}),
                 Vertical(144, Color::Hex(0x0B1430FF), 0, Color::Hex(0x0E2A1AFF)));
    // x and y place the star and z scales it. All of them sit at y 92 or higher, in the upper part
    // of the 144 pixel sky.
    for (const glm::vec3 star : {glm::vec3(30, 120, 1.3f), glm::vec3(70, 132, 0.9f), glm::vec3(112, 110, 1.1f),
                                 glm::vec3(160, 128, 1.4f), glm::vec3(205, 116, 1.0f), glm::vec3(236, 134, 0.8f),
                                 glm::vec3(52, 96, 0.8f), glm::vec3(188, 92, 0.9f)}) {
        // A four-pointed twinkle rather than a dot, so it stays a star when stretched.
        const glm::vec2 c{star.x, star.y};
        // r is the reach of the points and w the offset of the notches between them on both axes.
        // A star of size 1.3 gets r 2.86 and w about 0.72, so the points stay thin.
        const float r = star.z * 2.2f, w = star.z * 0.55f;
        // The corners go clockwise from the top, alternating point and notch; any other order
        // would make the outline cross itself.
        painter.Fill(Shape::Polygon({c + glm::vec2(0, r), c + glm::vec2(w, w), c + glm::vec2(r, 0), c + glm::vec2(w, -w),
                                     c + glm::vec2(0, -r), c + glm::vec2(-w, -w), c + glm::vec2(-r, 0), c + glm::vec2(-w, w)}),
                     Paint::Solid(Color::Hex(0xEAF0FFE0)));
    }
    return Sprite::Create(name, texture);
}

} // namespace

// Each builder paints a texture of its own and reads only the constants above, so none relies on
// another having run first.
void AddTitleArt(SpriteRegistry& registry) {
    // Eight pixels of width are enough, since the colour changes only with height.
    registry.Add(Gradient(TitleSky, 8, 128, Color::Hex(0x3A86D8FF), Color::Hex(0xCBE8F6FF)));
    registry.Add(Gradient(TitleMeadow, 8, 64, Color::Hex(0x7CC545FF), Color::Hex(0x3F8A28FF)));
    registry.Add(Sun(TitleSun));
    registry.Add(Cloud(TitleCloud));
    registry.Add(Hills(TitleHills));
    registry.Add(Fence(TitleFence));
    registry.Add(Sprout(TitleSprout));
    registry.Add(Bed(TitleBed));
    registry.Add(ZombieHand(TitleZombieHand));
    registry.Add(Sign(TitleSign));
    registry.Add(Sprig(TitleSprig));
    registry.Add(BarFrame(TitleBarFrame));
    registry.Add(Night(TitleNight));
}

} // namespace Content::UiArt
