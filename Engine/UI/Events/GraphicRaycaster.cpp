/*
 * Turns a screen point into a front-to-back list of UI hits for the canvas on the same object.
 * Raycast narrows the root canvas's graphics by flags, rectangle, far plane and their own filters,
 * sorts the survivors by depth, and only then works out facing, distance and world position. The
 * priority getters rank overlay canvases and give INT_MIN for the rest. The canvas is looked up
 * again on each call, so nothing here goes stale when it changes.
 */
#include "Engine/UI/Events/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

namespace {
// A camera-space canvas with no camera assigned counts as overlay, so Raycast accepts it even
// without an event camera.
bool IsOverlay(const Canvas& canvas) {
    return canvas.GetRenderMode() == RenderMode::ScreenSpaceOverlay ||
           (canvas.GetRenderMode() == RenderMode::ScreenSpaceCamera && !canvas.WorldCamera());
}
} // namespace

Canvas* GraphicRaycaster::GetCanvas() const { return GetGameObject().GetComponent<Canvas>(); }

const Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !IsOverlay(canvas->RootCanvas())) return INT_MIN;
    return canvas->RootCanvas().SortingOrder();
}

int GraphicRaycaster::RenderOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !IsOverlay(canvas->RootCanvas())) return INT_MIN;
    const auto roots = UiRuntime::Current().SortedRootCanvases();
    // The rank is the place in the sorted list: the third root canvas gets 2.
    const auto it = std::find(roots.begin(), roots.end(), &canvas->RootCanvas());
    return it == roots.end() ? INT_MIN : static_cast<int>(it - roots.begin());
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    const Canvas& root = canvas->RootCanvas();
    const Camera* camera = root.EventCamera();
    if (!IsOverlay(root) && !camera) return;
    const glm::vec2 point = eventData.Position;
    if (camera && !camera->PixelRect().Contains(point)) return;

    // Candidates in front-to-back order: highest depth first.
    std::vector<Graphic*> hits;
    for (Graphic* graphic : root.OrderedGraphics()) {
        // Depth is -1 while a graphic is not drawn, so these cheap tests drop it before any
        // geometry is done.
        if (!graphic->RaycastTarget() || graphic->Depth() < 0 || !graphic->IsActiveAndEnabled()) continue;
        const RectTransform* rect = graphic->GetGameObject().GetComponent<RectTransform>();
        if (!rect || !RectTransform::RectangleContainsScreenPoint(*rect, point, camera)) continue;
        // Judged by the object's position, not by the point that was hit.
        if (camera && camera->WorldToScreenPoint(rect->GetTransform().Position()).z > camera->FarClipPlane()) continue;
        if (graphic->Raycast(point, camera)) hits.push_back(graphic);
    }
    // Stable, so graphics of equal depth keep the canvas's own order.
    std::stable_sort(hits.begin(), hits.end(), [](const Graphic* a, const Graphic* b) { return a->Depth() > b->Depth(); });

    for (Graphic* graphic : hits) {
        const Transform& t = graphic->GetTransform();
        const glm::vec3 forward = t.Rotation() * glm::vec3(0, 0, 1);
        if (ignoreReversedGraphics_) {
            if (!camera) {
                // Without a camera the view runs along +z. A graphic turned 180 degrees about y
                // has forward (0, 0, -1), giving -1, and is skipped; so is one seen edge-on, at 0.
                if (glm::dot(glm::vec3(0, 0, 1), forward) <= 0) continue;
            } else {
                const Transform& cam = camera->GetTransform();
                const glm::vec3 nearPoint = cam.Position() + cam.Forward() * camera->NearClipPlane();
                // Measured from the near plane's centre to the graphic, so its place in view
                // counts as well as its rotation.
                if (glm::dot(t.Position() - nearPoint, forward) < 0) continue;
            }
        }
        float distance = 0.0f;
        glm::vec3 world(point, 0.0f);
        if (camera) {
            const Ray ray = camera->ScreenPointToRay(glm::vec3(point, 0.0f));
            const float denom = glm::dot(forward, ray.Direction);
            // A ray parallel to the graphic's plane never meets it, and the division below would
            // blow up.
            if (std::abs(denom) < 1e-6f) continue;
            // Ray against plane: from the origin along (0, 0, 1), a facing graphic at z = 5 gives
            // 5 / 1 = 5. A negative result lies behind the ray's start.
            distance = glm::dot(forward, t.Position() - ray.Origin) / denom;
            if (distance < 0) continue;
            world = ray.Origin + ray.Direction * distance;
        }
        RaycastResult result;
        result.Object = &graphic->GetGameObject();
        result.Module = this;
        result.Distance = distance;
        // Results are appended, so with three entries already in the list the first hit here gets
        // index 3.
        result.Index = static_cast<int>(results.size());
        result.Depth = graphic->Depth();
        result.SortingOrder = root.SortingOrder();
        result.ScreenPosition = point;
        result.WorldPosition = world;
        result.WorldNormal = -forward;
        results.push_back(result);
    }
}

} // namespace Engine::UI
