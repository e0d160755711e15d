#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/DrawList.h"
#include "Engine/UI/ScreenInfo.h"

namespace Engine::UI {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. Screen canvases size and place their own rectangle to cover the
// screen (overlay: in screen pixels; camera: on a plane in front of the camera), scaled
// by the scale factor a canvas scaler sets; world canvases are placed by their transform
// and projected through their camera. Its graphics draw in hierarchy order: parents
// before children, siblings in order. A canvas under another canvas is part of its root.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a screen-camera canvas, and the event camera of a world canvas.
    Camera* WorldCamera() const { return worldCamera_.GetLive(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool PixelPerfect() const { return pixelPerfect_; }
    void SetPixelPerfect(bool value) { pixelPerfect_ = value; }
    float ScaleFactor() const { return scaleFactor_; }
    // Screen canvases only; a canvas scaler sets it every frame.
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value > 0 ? value : 100.0f; }

    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;
    Canvas& RootCanvas();
    // Null for overlay canvases (and camera canvases without a camera).
    const Camera* EventCamera() const;
    // The screen area the canvas covers, in pixels.
    Rect PixelRect() const;
    RectTransform& GetRectTransform() const;

    // Runs the canvas update of every canvas at once (layout, meshes, draw lists).
    static void ForceUpdateCanvases();

    // --- results of the last canvas update (root canvases) ---
    const DrawList& GetDrawList() const { return drawList_; }
    // The drawn graphics, back to front; each one's Depth() is its index.
    std::vector<Graphic*> OrderedGraphics() const;

    // --- driven by the UI runtime ---
    void UpdatePlacement(const ScreenInfo& screen);
    void Refresh();
    float DistanceToCamera() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ClipState {
        bool Active = false;
        Rect Area;
    };
    void Walk(const GameObject& object, float alpha, ClipState clip, int& depth);
    void Emit(Graphic& graphic, float alpha, const ClipState& clip);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    WeakRef<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool pixelPerfect_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;

    DrawList drawList_;
    std::vector<WeakRef<Graphic>> ordered_;
    glm::mat4 worldToCanvas_{1.0f};
    glm::mat4 canvasToWorld_{1.0f};
    Rect screenClip_;
    std::unordered_map<std::uint64_t, bool> elementCache_;
    std::size_t elementsSeen_ = 0;
};

} // namespace Engine::UI
