/*
 * Builds the quads for a sprite, or a plain rectangle without one, and answers layout sizes and
 * alpha hit tests from the same sprite. Setters ignore an unchanged value and otherwise mark the
 * image dirty; OnPopulateMesh later picks the generator for the type. Sizes in sprite pixels are
 * divided by pixels per unit to reach local units, and for borders the multiplier counts as well.
 * Simple and filled drawing share DrawingRect with the hit test, so an aspect-fitted image is
 * tested where it is drawn.
 */
#include "Engine/UI/Graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"

namespace Engine::UI {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    // A new sprite can have another native size, so layout is marked as well as the mesh.
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    if (preserveAspect_ == value) return;
    preserveAspect_ = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    if (fillCenter_ == value) return;
    fillCenter_ = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (fillMethod_ == method) return;
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    if (fillOrigin_ == origin) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    amount = Math::ClampFinite(amount, 0.0f, 1.0f, 0.0f);
    // Compared after clamping, so setting 1.5 on a full image changes nothing and costs no
    // rebuild.
    if (fillAmount_ == amount) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // Never zero: borders are divided by it.
    multiplier = std::max(0.01f, std::isfinite(multiplier) ? multiplier : 1.0f);
    if (pixelsPerUnitMultiplier_ == multiplier) return;
    pixelsPerUnitMultiplier_ = multiplier;
    // Minimum sizes divide the borders by this, so layout has to run again too.
    SetAllDirty();
}

// Sprite pixels per local unit. A sprite at 200 on a canvas whose reference is 100 gives 2, so 64
// pixels cover 32 units.
float Image::PixelsPerUnit() const {
    const float spritePixels = sprite_ ? sprite_->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    return spritePixels / reference;
}

std::shared_ptr<const Texture> Image::MainTexture() const {
    return sprite_ ? std::shared_ptr<const Texture>(sprite_->GetTexture()) : Texture::White();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rect = GetRectTransform();
    const float ppu = PixelsPerUnit();
    // The anchors are brought together first, so that the size delta is the whole size and not an
    // addition to a stretched one.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(sprite_->PixelRect().Size() / ppu);
}

// Bordered types need room for both side borders: 10 pixels each at a density of 2 come to 10
// units. Other types can shrink to nothing.
float Image::MinWidth() const {
    if (type_ == Type::Sliced || type_ == Type::Tiled)
        return sprite_ ? (sprite_->Border().x + sprite_->Border().z) / MultipliedPixelsPerUnit() : 0.0f;
    return 0.0f;
}

float Image::PreferredWidth() const {
    if (!sprite_) return 0.0f;
    // The middle stretches or repeats to fit, so bordered types ask for no more than their
    // borders.
    if (type_ == Type::Sliced || type_ == Type::Tiled) return MinWidth();
    return sprite_->PixelRect().Width / PixelsPerUnit();
}

// Border y belongs to the low-y edge and w to the high-y edge, as x and z do for the sides.
float Image::MinHeight() const {
    if (type_ == Type::Sliced || type_ == Type::Tiled)
        return sprite_ ? (sprite_->Border().y + sprite_->Border().w) / MultipliedPixelsPerUnit() : 0.0f;
    return 0.0f;
}

float Image::PreferredHeight() const {
    if (!sprite_) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return MinHeight();
    return sprite_->PixelRect().Height / PixelsPerUnit();
}

// Fits the sprite's proportions inside the rectangle and shares out the spare room by the pivot. A
// square sprite in a 200 by 100 rectangle becomes 100 wide, and a pivot of 0.5 moves it 50 along
// x. An empty rectangle or sprite is returned unfitted, which avoids dividing by zero.
Rect Image::DrawingRect() const {
    Rect r = GetPixelAdjustedRect();
    if (!preserveAspect_ || !sprite_ || r.Width <= 0 || r.Height <= 0) return r;
    const glm::vec2 size = sprite_->PixelRect().Size();
    if (size.x <= 0 || size.y <= 0) return r;
    const float spriteRatio = size.x / size.y;
    const float rectRatio = r.Width / r.Height;
    const glm::vec2 pivot = GetRectTransform().Pivot();
    if (spriteRatio > rectRatio) {
        const float height = r.Width / spriteRatio;
        r.Y += (r.Height - height) * pivot.y;
        r.Height = height;
    } else {
        const float width = r.Height * spriteRatio;
        r.X += (r.Width - width) * pivot.x;
        r.Width = width;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    // The generators below use sprite_ unchecked, so this case must be handled before the switch.
    if (!sprite_) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (type_) {
    case Type::Simple:
        GenerateSimple(vh);
        break;
    case Type::Sliced:
        // With no border there is nothing to slice, and the simple path also honours the preserved
        // aspect.
        if (HasBorder()) {
            GenerateSliced(vh, fillCenter_);
        } else {
            GenerateSimple(vh);
        }
        break;
    case Type::Tiled:
        GenerateTiled(vh);
        break;
    case Type::Filled:
        GenerateFilled(vh);
        break;
    }
}

void Image::GenerateSimple(VertexHelper& vh) const {
    const Rect r = DrawingRect();
    const glm::vec4 uv = sprite_->OuterUv();
    vh.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), VertexColor(), uv.x, uv.y, uv.z, uv.w);
}

// Works on the pairs x/z and y/w separately. Borders of 30 and 10 in a width of 20 have a ratio of
// 20 / 40, so they become 15 and 5.
glm::vec4 Image::AdjustedBorders(glm::vec4 border, const Rect& rect) const {
    // Borders wider than the rectangle shrink together so the corners still meet.
    for (int axis = 0; axis < 2; ++axis) {
        const float size = rect.Size()[axis];
        const float combined = border[axis] + border[axis + 2];
        if (size < combined && combined != 0) {
            // A negative size counts as zero, so borders never turn negative through the ratio.
            const float ratio = std::max(0.0f, size) / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

// Four cut lines on each axis make nine cells. Positions use the scaled borders while texture
// coordinates use the sprite's own, so corners keep their picture, edges stretch one way and the
// centre both ways.
void Image::GenerateSliced(VertexHelper& vh, bool centre) const {
    const Rect r = GetPixelAdjustedRect();
    const glm::vec4 outer = sprite_->OuterUv();
    const glm::vec4 inner = sprite_->InnerUv();
    const glm::vec4 border = AdjustedBorders(sprite_->Border() / MultipliedPixelsPerUnit(), r);
    const float xs[4] = {r.XMin(), r.XMin() + border.x, r.XMax() - border.z, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + border.y, r.YMax() - border.w, r.YMax()};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const Color32 color = VertexColor();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!centre && x == 1 && y == 1) continue;
            // Drops cells with no area, such as the left column when that border is 0 or the
            // middle when shrunken borders meet.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            vh.AddRect(xs[x], ys[y], xs[x + 1], ys[y + 1], color, us[x], vs[y], us[x + 1], vs[y + 1]);
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh) const {
    // Tiles the sprite's centre at its native size; borders, when present, frame it as
    // in sliced drawing.
    const Rect r = GetPixelAdjustedRect();
    const glm::vec4 inner = sprite_->InnerUv();
    const float ppu = MultipliedPixelsPerUnit();
    const glm::vec4 border = AdjustedBorders(sprite_->Border() / ppu, r);
    const Color32 color = VertexColor();
    const float x0 = r.XMin() + border.x, x1 = r.XMax() - border.z;
    const float y0 = r.YMin() + border.y, y1 = r.YMax() - border.w;
    // One tile is the sprite without its borders: 64 pixels less 8 on each side, at a density of
    // 2, is 24 units.
    const float tileW = (sprite_->PixelRect().Width - sprite_->Border().x - sprite_->Border().z) / ppu;
    const float tileH = (sprite_->PixelRect().Height - sprite_->Border().y - sprite_->Border().w) / ppu;
    // Drawn before the early return, so the frame remains when the centre is switched off or has
    // no room.
    if (HasBorder()) GenerateSliced(vh, false);
    if (!fillCenter_ || tileW <= 0 || tileH <= 0 || x1 <= x0 || y1 <= y0) return;
    const int maxTiles = 16384;
    // Rounded up so a partial tile closes the gap: 100 units with tiles of 24 need 5, the last one
    // 4 wide.
    const int countX = static_cast<int>(std::ceil((x1 - x0) / tileW));
    const int countY = static_cast<int>(std::ceil((y1 - y0) / tileH));
    // Multiplied as long long because the product of two large counts can overflow an int. Past
    // the limit, as with 200 by 100 tiles, one stretched quad keeps the mesh small.
    if (static_cast<long long>(countX) * countY > maxTiles) {
        vh.AddRect(x0, y0, x1, y1, color, inner.x, inner.y, inner.z, inner.w);
        return;
    }
    for (int iy = 0; iy < countY; ++iy) {
        // Worked out from the index instead of adding up tile by tile, so rounding errors do not
        // build up along the row.
        const float ty0 = y0 + static_cast<float>(iy) * tileH;
        const float ty1 = std::min(y1, ty0 + tileH);
        // A cut tile shows only the matching part of the texture: 4 units out of 24 use one sixth
        // of the range, so the picture is cropped and not squeezed.
        const float vEnd = inner.y + (inner.w - inner.y) * (ty1 - ty0) / tileH;
        for (int ix = 0; ix < countX; ++ix) {
            const float tx0 = x0 + static_cast<float>(ix) * tileW;
            const float tx1 = std::min(x1, tx0 + tileW);
            const float uEnd = inner.x + (inner.z - inner.x) * (tx1 - tx0) / tileW;
            vh.AddRect(tx0, ty0, tx1, ty1, color, inner.x, inner.y, uEnd, vEnd);
        }
    }
}

// Cuts the quad and its texture range by the same fraction, so the sprite is uncovered instead of
// squashed. A width of 200 at 0.25 from the end keeps the last 50 units, and a u range of 0 to 1
// becomes 0.75 to 1.
void Image::GenerateFilled(VertexHelper& vh) const {
    if (fillAmount_ <= 0.0f) return;
    const Rect r = DrawingRect();
    glm::vec4 uv = sprite_->OuterUv();
    float x0 = r.XMin(), y0 = r.YMin(), x1 = r.XMax(), y1 = r.YMax();
    const bool fromEnd = fillOrigin_ == FillOrigin::End;
    if (fillMethod_ == FillMethod::Horizontal) {
        const float width = (x1 - x0) * fillAmount_;
        const float uWidth = (uv.z - uv.x) * fillAmount_;
        if (fromEnd) {
            x0 = x1 - width;
            uv.x = uv.z - uWidth;
        } else {
            x1 = x0 + width;
            uv.z = uv.x + uWidth;
        }
    } else {
        const float height = (y1 - y0) * fillAmount_;
        const float vHeight = (uv.w - uv.y) * fillAmount_;
        if (fromEnd) {
            y0 = y1 - height;
            uv.y = uv.w - vHeight;
        } else {
            y1 = y0 + height;
            uv.w = uv.y + vHeight;
        }
    }
    vh.AddRect(x0, y0, x1, y1, VertexColor(), uv.x, uv.y, uv.z, uv.w);
}

bool Image::IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    // At zero or below every point passes without reading a pixel. Above 1 none can, since alpha
    // stops at 1.
    if (alphaHitThreshold_ <= 0.0f) return true;
    if (alphaHitThreshold_ > 1.0f) return false;
    // A plain rectangle is opaque everywhere.
    if (!sprite_) return true;
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(GetRectTransform(), screenPoint, eventCamera, local))
        return false;
    const Rect r = DrawingRect();
    if (r.Width <= 0 || r.Height <= 0) return false;
    const glm::vec2 t = (local - r.Position()) / r.Size();
    const Rect px = sprite_->PixelRect();
    // The fraction across the drawn rectangle picks the texture pixel: 0.75 over a sprite 64
    // pixels wide that starts at pixel 32 gives 32 + 48 = 80.
    const int x = static_cast<int>(std::floor(px.X + t.x * px.Width));
    const int y = static_cast<int>(std::floor(px.Y + t.y * px.Height));
    // Alpha equal to the threshold counts as a hit. For 0.5, a stored 128 passes at about 0.502
    // and 127 fails at about 0.498.
    return static_cast<float>(sprite_->GetTexture()->GetPixel(x, y).a) / 255.0f >= alphaHitThreshold_;
}

} // namespace Engine::UI
