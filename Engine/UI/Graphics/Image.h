#pragma once
#include <memory>

#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Layout/ILayoutElement.h"
#include "Engine/UI/Sprite.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

// A sprite drawn over the rectangle: stretched (simple, optionally keeping its aspect),
// 9-sliced (corners keep their size, edges and centre stretch), tiled, or filled to a
// fraction. Without a sprite it is a plain rectangle in its colour.
class Image : public Graphic, public ILayoutElement, public ICanvasRaycastFilter {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal fills start at the left (0) or right (1); vertical at the bottom (0) or top (1).
    enum class FillOrigin { Start = 0, End = 1 };

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Scales the sprite's density for sliced and tiled drawing: 3 makes borders a third as wide.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    // Ray casts hit only where the sprite's alpha reaches this (0: everywhere).
    float AlphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { alphaHitThreshold_ = threshold; }

    bool HasBorder() const { return sprite_ && sprite_->HasBorder(); }
    // Sprite pixels per UI unit, taking the canvas's reference density into account.
    float PixelsPerUnit() const;
    float MultipliedPixelsPerUnit() const { return PixelsPerUnit() * pixelsPerUnitMultiplier_; }

    std::shared_ptr<const Texture> MainTexture() const override;
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override;
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override;
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const override;

protected:
    void OnPopulateMesh(VertexHelper& vertexHelper) override;

private:
    Rect DrawingRect() const;
    void GenerateSimple(VertexHelper& vh) const;
    void GenerateSliced(VertexHelper& vh, bool centre) const;
    void GenerateTiled(VertexHelper& vh) const;
    void GenerateFilled(VertexHelper& vh) const;
    glm::vec4 AdjustedBorders(glm::vec4 border, const Rect& rect) const;

    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Start;
    float fillAmount_ = 1.0f;
    float pixelsPerUnitMultiplier_ = 1.0f;
    float alphaHitThreshold_ = 0.0f;
};

} // namespace Engine::UI
