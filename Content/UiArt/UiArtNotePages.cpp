// The grandfather's letter as it lies on the table, one page per language: aged paper with
// lines of ink whose shapes follow the script (Cyrillic and Latin handwriting run in joined
// loops; Chinese sits in square blocks), so the page matches the language the game speaks.
#include <cmath>
#include <cstdint>

#include "Content/UiArt/UiArt.h"
#include "Content/UiArt/UiArtPainting.h"

namespace Content::UiArt {

using namespace Engine::UI;

namespace {

constexpr int Width = 256;
constexpr int Height = 360;
const Color Paper = Color::Hex(0xF3EBD6FF);
const Color PaperEdge = Color::Hex(0xD9C9A3FF);
const Color Ink = Color::Hex(0x2B3A67FF);

// A fixed sequence, so every start paints the same page.
class Strokes {
public:
    explicit Strokes(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_;
};

void PaintPaper(Painter& painter) {
    painter.Clear();
    const Engine::Rect page{4, 4, Width - 8.0f, Height - 8.0f};
    painter.DropShadow(Shape::RoundedRect(page, CornerRadii::All(6)), 4, {0, -2}, {0, 0, 0, 0.35f});
    painter.FillRoundedRect(page, CornerRadii::All(6),
                            Paint::Radial({Width * 0.5f, Height * 0.55f}, Height * 0.7f, Paper, PaperEdge));
}

// Joined loops along a line: a run of small arcs, broken into words.
void Handwriting(Painter& painter, Strokes& random, float y, float left, float right, float loop) {
    float x = left;
    while (x < right - 12) {
        const float word = 18 + random.Next() * 38;
        glm::vec2 previous{x, y};
        for (float t = 0; t <= word; t += 2.0f) {
            const float phase = (t / loop) * 6.2831853f;
            const glm::vec2 point{x + t, y + std::sin(phase) * loop * 0.45f + (random.Next() - 0.5f) * 1.2f};
            painter.DrawLine(previous, point, 1.6f, Paint::Solid(Ink));
            previous = point;
        }
        x += word + 8 + random.Next() * 6;
    }
}

// Square characters: a few strokes inside each block.
void Blocks(Painter& painter, Strokes& random, float y, float left, float right) {
    for (float x = left; x < right - 14; x += 18) {
        const float s = 13;
        painter.DrawLine({x, y + s * (0.2f + random.Next() * 0.6f)}, {x + s, y + s * (0.2f + random.Next() * 0.6f)},
                         1.6f, Paint::Solid(Ink));
        painter.DrawLine({x + s * (0.2f + random.Next() * 0.6f), y}, {x + s * (0.2f + random.Next() * 0.6f), y + s},
                         1.6f, Paint::Solid(Ink));
        if (random.Next() > 0.4f) painter.DrawLine({x + 1, y + s}, {x + s * 0.5f, y + s * 0.45f}, 1.4f, Paint::Solid(Ink));
        if (random.Next() > 0.5f) painter.DrawLine({x + s * 0.5f, y + s * 0.45f}, {x + s, y}, 1.4f, Paint::Solid(Ink));
    }
}

std::shared_ptr<Sprite> Page(const std::string& name, std::uint32_t seed, bool blocks, float loop) {
    auto texture = Texture::Create(Width, Height, name);
    Painter painter(*texture);
    PaintPaper(painter);
    Strokes random(seed);
    // A greeting line, the body, and a signature at the bottom right.
    float y = Height - 48.0f;
    const float left = 26;
    const float right = Width - 24.0f;
    if (blocks) Blocks(painter, random, y - 6, left, left + 90);
    else Handwriting(painter, random, y, left, left + 110, loop * 1.2f);
    y -= 34;
    for (int line = 0; line < 9; ++line, y -= 26) {
        const float end = line == 8 ? left + 120 : right - random.Next() * 20;
        if (blocks) Blocks(painter, random, y - 6, left, end);
        else Handwriting(painter, random, y, left, end, loop);
    }
    if (blocks) Blocks(painter, random, 30, right - 60, right);
    else Handwriting(painter, random, 36, right - 80, right, loop * 1.3f);
    return Sprite::Create(name, texture);
}

} // namespace

void AddNotePageArt(SpriteRegistry& registry) {
    registry.Add(Page(NotePageRussian, 11u, false, 7.0f));
    registry.Add(Page(NotePageEnglish, 23u, false, 9.5f));
    registry.Add(Page(NotePageChinese, 37u, true, 0.0f));
}

} // namespace Content::UiArt
