/*
 * Carries a drawn UI element from property change to finished mesh, and handles its tint fades,
 * pixel snapping and ray cast filtering. Setters only flag the change and queue it with UiRuntime;
 * Rebuild later fills a VertexHelper, passes it through the active mesh modifiers and raises the
 * mesh version. The tint is kept apart from the mesh, so a fade does not cause a rebuild. Teardown
 * asks UiRuntime::Find and copes with null, because the runtime may already be gone.
 */
#include "Engine/Core/Errors.h"
#include "Engine/UI/Graphics/Graphic.h"

#include <cmath>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

Graphic::Graphic() = default;

// OnDestroy removes the graphic too, so RemoveGraphic can run twice for one object and must accept
// a graphic it no longer holds.
Graphic::~Graphic() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->RemoveGraphic(*this);
}

void Graphic::SetColor(const Color& color) {
    if (color_ == color) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetMaskable(bool value) {
    if (maskable_ == value) return;
    maskable_ = value;
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->MarkCanvasesDirty();
}

std::shared_ptr<const Texture> Graphic::MainTexture() const { return Texture::White(); }

RectTransform& Graphic::GetRectTransform() const {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) throw InvalidOperationError("Graphic on '" + GetGameObject().Name() + "' needs a RectTransform");
    return *rect;
}

// Looks only at the canvas's own enabled flag. A disabled canvas is passed over and the search
// goes on to the parents.
Canvas* Graphic::GetCanvas() const {
    for (const GameObject* go = &GetGameObject(); go; go = go->Parent()) {
        if (Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas;
    }
    return nullptr;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
    // Set before the activity test, so a change made while inactive is remembered even though
    // nothing is queued.
    verticesDirty_ = true;
    if (!IsActiveAndEnabled()) return;
    UiRuntime::Current().QueueGraphicRebuild(*this);
}

void Graphic::SetLayoutDirty() {
    if (!IsActiveAndEnabled()) return;
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::Rebuild() {
    OnBeforeRebuild();
    VertexHelper helper;
    if (GetGameObject().GetComponent<RectTransform>()) {
        // A throw halfway may leave part of a shape behind; clearing it gives the modifiers an
        // empty mesh instead.
        if (!SafeCall(*this, "OnPopulateMesh", [&] { OnPopulateMesh(helper); })) helper.Clear();
    }
    // Modifiers run in component order, each working on the vertices left by the one before, so
    // reordering components can change the look. One that fails does not stop the rest.
    for (const auto& component : GetGameObject().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get())) {
            SafeCall(*component, "ModifyMesh", [&] { modifier->ModifyMesh(helper); });
        }
    }
    helper.FillMesh(mesh_);
    // Raised on every rebuild, so a copy made from an older mesh can be told apart by its number.
    ++meshVersion_;
    verticesDirty_ = false;
}

void Graphic::RebuildIfDirty() {
    if (verticesDirty_) Rebuild();
}

void Graphic::OnPopulateMesh(VertexHelper& vertexHelper) {
    const Rect r = GetPixelAdjustedRect();
    vertexHelper.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), VertexColor());
}

void Graphic::SetTintColor(const Color& tint) {
    // A fade still running would overwrite the new tint on its next step.
    tween_.Active = false;
    tint_ = tint;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb) {
    if (!useRgb && !useAlpha) return;
    Color goal = target;
    // A channel left out keeps its present tint: from (1, 0.5, 0.5, 1), fading only alpha to 0
    // gives (1, 0.5, 0.5, 0).
    if (!useRgb) goal = Color(tint_.r, tint_.g, tint_.b, target.a);
    if (!useAlpha) goal.a = tint_.a;
    // This also keeps a zero duration away from StepTween, which divides by it.
    if (duration <= 0.0f || !GetGameObject().ActiveInHierarchy()) {
        tween_.Active = false;
        tint_ = goal;
        return;
    }
    // Replaces any running fade and starts from the present tint, so an interrupted fade carries
    // on without a jump.
    tween_ = {true, tint_, goal, 0.0f, duration, ignoreTimeScale, useRgb, useAlpha};
    UiRuntime::Current().AddTween(*this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(tint_.r, tint_.g, tint_.b, alpha), duration, ignoreTimeScale, true, false);
}

// Returns whether the fade needs more steps. With a duration of 0.5 and 0.2 elapsed, t is 0.4; the
// step that reaches 1 still writes the final tint, then returns false.
bool Graphic::StepTween(float unscaledDelta, float scaledDelta) {
    if (!tween_.Active) return false;
    tween_.Elapsed += tween_.IgnoreTimeScale ? unscaledDelta : scaledDelta;
    const float t = std::clamp(tween_.Elapsed / tween_.Duration, 0.0f, 1.0f);
    tint_ = Color::Lerp(tween_.From, tween_.To, t);
    if (t >= 1.0f) tween_.Active = false;
    return tween_.Active;
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform& rect = GetRectTransform();
    const Rect r = rect.GetRect();
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->RootCanvas().PixelPerfect() ||
        canvas->RootCanvas().GetRenderMode() != RenderMode::ScreenSpaceOverlay)
        return r;
    // Each corner snaps on its own, so the size can change too: edges at 10.4 and 20.6 on screen
    // become 10 and 21.
    const glm::vec2 a = PixelAdjustPoint(r.Position());
    const glm::vec2 b = PixelAdjustPoint(glm::vec2(r.XMax(), r.YMax()));
    return Rect::MinMax(a.x, a.y, b.x, b.y);
}

glm::vec2 Graphic::PixelAdjustPoint(const glm::vec2& point) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->RootCanvas().PixelPerfect() ||
        canvas->RootCanvas().GetRenderMode() != RenderMode::ScreenSpaceOverlay)
        return point;
    // Overlay canvases are laid out in screen pixels: round there and map back.
    const Transform& t = GetTransform();
    glm::vec3 screen = t.TransformPoint(glm::vec3(point, 0.0f));
    screen.x = std::round(screen.x);
    screen.y = std::round(screen.y);
    const glm::vec3 local = t.InverseTransformPoint(screen);
    return {local.x, local.y};
}

// Walks from this object to the top of the hierarchy, and the first filter that refuses ends it.
// Canvas groups and other filters follow separate rules on the way up.
bool Graphic::Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const GameObject* go = &GetGameObject(); go; go = go->Parent()) {
        for (const auto& component : go->Components()) {
            if (!component->Enabled() || component->IsDestroyed()) continue;
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component.get());
            if (!filter) continue;
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
                if (ignoreParentGroups) continue;
                if (!group->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
                // Set after the group's own check, so the group that cuts off its parents still
                // has its say.
                if (group->IgnoreParentGroups()) ignoreParentGroups = true;
                continue;
            }
            if (!maskable_ && go != &GetGameObject()) {
                // Clipping rectangles above an unmaskable graphic do not apply to it.
                continue;
            }
            // Filters on the graphic's own object reach this even when it is unmaskable, so an
            // image's alpha test still applies.
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
    }
    return true;
}

void Graphic::OnEnable() {
    verticesDirty_ = true;
    // Forces the cached draw vertices to be made afresh, whatever versions they were stored with.
    cache_.Valid = false;
    SetAllDirty();
    UiRuntime::Current().MarkCanvasesDirty();
}

void Graphic::OnDisable() {
    // Takes effect at once: GraphicRaycaster skips negative depths without waiting for the next
    // canvas update.
    depth_ = -1;
    if (UiRuntime* runtime = UiRuntime::Find()) {
        runtime->MarkCanvasesDirty();
        // Marked directly, because SetLayoutDirty returns early for a graphic that is no longer
        // active.
        if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>())
            LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void Graphic::OnDestroy() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->RemoveGraphic(*this);
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

} // namespace Engine::UI
