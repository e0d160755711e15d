// The rating prompt's star, drawn from primitives like the icons: a gold five-pointed star
// with a dark rim, a soft shade and a shine, at 96 x 96.
#include <cmath>

#include "Content/UiArt/UiArt.h"
#include "Content/UiArt/UiArtPainting.h"

namespace Content::UiArt {

using namespace Engine::UI;

namespace {

constexpr int Size = 96;

std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5707963f + 3.14159265f * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return points;
}

std::shared_ptr<Sprite> Star() {
    auto texture = Texture::Create(Size, Size, PromptStar);
    Painter painter(*texture);
    const Shape star = Shape::Polygon(StarPoints({48, 46}, 42, 18));
    painter.DropShadow(star, 4, {0, -3}, {0, 0, 0, 0.35f});
    painter.Fill(Shape::Grow(star, 3.0f), Paint::Solid(Color::Hex(0x5A3A0AFF)));
    painter.Fill(star, Paint::Linear({0, 88}, Color::Hex(0xFFE58AFF), {0, 8}, Color::Hex(0xE39A1CFF)));
    painter.Fill(Shape::Polygon(StarPoints({42, 54}, 12, 5)), Paint::Solid(Color(1, 1, 1, 0.5f)));
    return Sprite::Create(texture->Name(), texture);
}

} // namespace

void AddPromptArt(SpriteRegistry& registry) { registry.Add(Star()); }

} // namespace Content::UiArt
