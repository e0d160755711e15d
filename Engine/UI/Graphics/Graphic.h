#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Color.h"
#include "Engine/UI/DrawList.h"
#include "Engine/UI/Graphics/VertexHelper.h"
#include "Engine/UI/ICanvasElement.h"
#include "Engine/Render/Rect.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Texture.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;

// Components that rewrite the mesh of the graphic on their object (shadow, outline).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

// Components that can refuse a ray cast at a point: canvas groups, clipping rectangles,
// images that ignore transparent pixels.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const = 0;
};

// Anything the UI draws. A graphic owns a mesh in its local space, rebuilt on demand
// (SetVerticesDirty) during the canvas update, and a colour. The drawn colour is the
// vertex colour times the tint that colour transitions cross-fade (float, may go above
// 1), times the alpha of the canvas groups above it.
class Graphic : public Component, public ICanvasElement, public IRectTransformDimensionsListener {
public:
    Graphic();
    ~Graphic() override;

    Color GetColor() const { return color_; }
    void SetColor(const Color& color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Whether clipping rectangles above it clip it.
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool value);

    virtual std::shared_ptr<const Texture> MainTexture() const;
    // Text meshes carry texture coordinates in atlas pixels, normalised when drawn, so a
    // growing atlas does not invalidate them.
    virtual bool UsesPixelUvs() const { return false; }

    RectTransform& GetRectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* GetCanvas() const;
    // Drawing order inside its canvas as of the last canvas update; -1 when not drawn.
    int Depth() const { return depth_; }

    void SetAllDirty();
    void SetVerticesDirty();
    void SetLayoutDirty();
    // UI graphics share one material; this only asks for the mesh to be drawn again.
    void SetMaterialDirty() { SetVerticesDirty(); }
    // Rebuilds the mesh at once instead of waiting for the canvas update.
    void Rebuild();
    const UiMesh& Mesh() const { return mesh_; }
    std::uint64_t MeshVersion() const { return meshVersion_; }

    // --- tint (colour transitions) ---
    Color TintColor() const { return tint_; }
    void SetTintColor(const Color& tint);
    // Fades the tint to target over duration seconds (real time when ignoreTimeScale).
    // A zero duration, or an inactive object, applies it at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRgb = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsCrossFading() const { return tween_.Active; }

    // The rectangle, snapped to whole pixels on pixel-perfect screen canvases.
    Rect GetPixelAdjustedRect() const;
    glm::vec2 PixelAdjustPoint(const glm::vec2& point) const;

    // True when a ray cast at the point may hit it: active, and no filter above it (canvas
    // groups that block nothing, clipping rectangles that exclude the point) refuses.
    virtual bool Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const;

    virtual void SetNativeSize() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    Kind CanvasElementKind() const final { return Kind::Graphic; }

    // --- used by the canvas update ---
    struct DrawCache {
        std::uint64_t MeshVersion = 0;
        std::uint64_t PoseVersion = 0;
        Color Tint;
        float Alpha = -1.0f;
        bool HasClip = false;
        Rect Clip;
        int TextureWidth = 0;
        int TextureHeight = 0;
        bool Valid = false;
        std::vector<DrawVertex> Vertices;
        std::vector<std::uint32_t> Indices;
    };
    DrawCache& Cache() { return cache_; }
    void SetDepth(int depth) { depth_ = depth; }
    void RebuildIfDirty();
    bool StepTween(float unscaledDelta, float scaledDelta);
    bool IsVerticesDirty() const { return verticesDirty_; }

protected:
    // Fills the mesh; the default is one quad over the rectangle in the colour.
    virtual void OnPopulateMesh(VertexHelper& vertexHelper);
    virtual void OnBeforeRebuild() {}
    Color32 VertexColor() const { return color_.ToColor32(); }

private:
    struct Tween {
        bool Active = false;
        Color From;
        Color To;
        float Elapsed = 0;
        float Duration = 0;
        bool IgnoreTimeScale = true;
        bool UseRgb = true;
        bool UseAlpha = true;
    };

    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    bool verticesDirty_ = true;
    int depth_ = -1;
    UiMesh mesh_;
    std::uint64_t meshVersion_ = 0;
    Tween tween_;
    DrawCache cache_;
};

} // namespace Engine::UI
