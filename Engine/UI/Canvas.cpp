/*
 * Fits a root canvas to the screen or to its camera's view, then turns the graphics below it into
 * a screen-space draw list. UpdatePlacement sets size, pose and scale; Refresh drops the last
 * result and walks the object tree depth first, handing down alpha and clip area, and Emit
 * rebuilds, clips and projects each mesh. A nested canvas builds no list, as the root's walk
 * reaches its graphics. Refresh must store the canvas matrices before the walk, because masks and
 * Emit use them. Overlay graphics keep their finished vertices until an input changes.
 */
#include "Engine/Core/Errors.h"
#include "Engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "Engine/UI/ICanvasElement.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

namespace {

// A mesh corner in canvas space. Its uv and colour are already scaled and tinted, so a cut edge
// interpolates all three together.
struct ClipVertex {
    glm::vec3 P;
    glm::vec2 Uv;
    Color C;
};

ClipVertex LerpVertex(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.P + (b.P - a.P) * t, a.Uv + (b.Uv - a.Uv) * t, a.C + (b.C - a.C) * t};
}

// Sutherland-Hodgman against one edge: keeps the side where sign * (p[axis] - limit) >= 0.
int ClipEdge(const ClipVertex* in, int count, ClipVertex* out, int axis, float limit, float sign) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        const float da = sign * (a.P[axis] - limit);
        const float db = sign * (b.P[axis] - limit);
        if (da >= 0) out[n++] = a;
        // The ends lie on different sides, so da - db cannot be zero. With da = 2 and db = -6 the
        // cut is at t = 0.25. A corner exactly on the limit counts as inside.
        if ((da >= 0) != (db >= 0)) out[n++] = LerpVertex(a, b, da / (da - db));
    }
    return n;
}

int ClipTriangle(const ClipVertex (&triangle)[3], const Rect& clip, ClipVertex* out) {
    // Each of the four edges can add one corner to a convex polygon, so a triangle grows to at
    // most seven, which fits here and must fit in the caller's buffer too. ClipEdge cannot write
    // over its input, so the passes alternate between the arrays and the fourth ends in a.
    ClipVertex a[9], b[9];
    int n = 3;
    std::copy(triangle, triangle + 3, a);
    n = ClipEdge(a, n, b, 0, clip.XMin(), 1.0f);
    n = ClipEdge(b, n, a, 0, clip.XMax(), -1.0f);
    n = ClipEdge(a, n, b, 1, clip.YMin(), 1.0f);
    n = ClipEdge(b, n, a, 1, clip.YMax(), -1.0f);
    std::copy(a, a + n, out);
    return n;
}

} // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
    // The lookup may return null, so a canvas that outlives the runtime skips this step.
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterCanvas(*this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (renderMode_ == mode) return;
    renderMode_ = mode;
    // An inactive canvas is left alone here, as OnEnable places it later.
    if (IsActiveAndEnabled()) UpdatePlacement(UiRuntime::Current().Screen());
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

void Canvas::SetScaleFactor(float factor) {
    // The negated test also catches NaN. The factor must be positive and finite because
    // UpdatePlacement divides by it.
    if (!(factor > 0.0f) || !std::isfinite(factor)) factor = 1.0f;
    if (scaleFactor_ == factor) return;
    scaleFactor_ = factor;
    // Text is rasterised at its on-screen size, so it has to be rebuilt.
    for (Graphic* graphic : GetGameObject().GetComponentsInChildren<Graphic>(false)) graphic->SetVerticesDirty();
}

bool Canvas::IsRootCanvas() const { return &RootCanvas() == this; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The loop does not stop at the first match, so the topmost enabled canvas wins. Disabled ones
    // are passed over, and without a match this canvas is its own root.
    for (const GameObject* go = GetGameObject().Parent(); go; go = go->Parent()) {
        if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->Enabled()) root = canvas;
    }
    return *root;
}

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->RootCanvas()); }

const Camera* Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    // Overlay world units are already screen pixels, so no camera is needed to convert a pointer
    // position. In the other modes the root's camera counts, not the one set on a nested canvas.
    if (root.renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root.WorldCamera();
}

Rect Canvas::PixelRect() const {
    const Canvas& root = RootCanvas();
    if (root.renderMode_ != RenderMode::ScreenSpaceOverlay && root.WorldCamera()) return root.WorldCamera()->PixelRect();
    const ScreenInfo& screen = UiRuntime::Current().Screen();
    return Rect(0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height));
}

RectTransform& Canvas::GetRectTransform() const {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) throw InvalidOperationError("Canvas on '" + GetGameObject().Name() + "' needs a RectTransform");
    return *rect;
}

void Canvas::ForceUpdateCanvases() { UiRuntime::Current().Update(); }

std::vector<Graphic*> Canvas::OrderedGraphics() const {
    std::vector<Graphic*> result;
    result.reserve(ordered_.size());
    for (const auto& ref : ordered_) {
        // Graphics destroyed since the last Refresh are left out, so the result can be shorter
        // than the stored list.
        if (Graphic* g = ref.GetLive()) result.push_back(g);
    }
    return result;
}

float Canvas::DistanceToCamera() const {
    const Camera* camera = WorldCamera();
    if (!camera) return 0.0f;
    return glm::length(GetTransform().Position() - camera->GetTransform().Position());
}

void Canvas::UpdatePlacement(const ScreenInfo& screen) {
    if (!IsRootCanvas()) return;
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // The scaler runs before scaleFactor_ is read below, so a factor it sets applies to this same
    // placement.
    if (auto* scaler = GetGameObject().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        scaler->Handle(*this, screen);
    Camera* camera = WorldCamera();
    // Camera mode without a camera is treated as overlay. Emit makes the same choice, and the two
    // must agree or the canvas would be placed in one space and projected from another.
    const bool overlay = renderMode_ == RenderMode::ScreenSpaceOverlay ||
                         (renderMode_ == RenderMode::ScreenSpaceCamera && !camera);
    if (renderMode_ == RenderMode::WorldSpace) return;
    const Rect area = overlay ? Rect(0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height))
                              : camera->PixelRect();
    const float scale = scaleFactor_;
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0, 0}, {0, 0});
    // The division is undone by the local scale: an area 1920 pixels wide at factor 2 gets a size
    // of 960 units, each drawn 2 pixels wide.
    rect->SetSizeDelta(area.Size() / scale);
    Transform& t = GetTransform();
    if (overlay) {
        // Only real changes: moving the root re-versions every transform below it, which
        // throws away the cached draw data of every graphic.
        const glm::vec3 centre(area.Center().x, area.Center().y, 0.0f);
        if (t.Position() != centre) t.SetPosition(centre);
        if (t.Rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
        if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
        return;
    }
    // On a plane in front of the camera, sized to fill its view.
    const Transform& view = camera->GetTransform();
    const float distance = std::clamp(planeDistance_, camera->NearClipPlane(), camera->FarClipPlane());
    // This is the height the camera sees at the plane. A 60 degree view at distance 10 gives 2 *
    // 10 * tan(30), about 11.55 world units.
    const float worldHeight = camera->Orthographic()
                                  ? 2.0f * camera->OrthographicSize()
                                  : 2.0f * distance * std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    // The floor of 1 keeps the division below valid when the camera's area has no height.
    const float units = std::max(1.0f, area.Height / scale);
    const glm::vec3 position = view.Position() + view.Forward() * distance;
    if (t.Position() != position) t.SetPosition(position);
    if (t.Rotation() != view.Rotation()) t.SetRotation(view.Rotation());
    // World units per canvas unit: 11.55 over a height of 1080 gives a scale of about 0.0107.
    const float s = worldHeight / units;
    if (t.LocalScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
}

void Canvas::Refresh() {
    // Clearing comes before the check, so a canvas that has become nested or inactive does not
    // keep showing its last list.
    drawList_.Clear();
    ordered_.clear();
    if (!IsRootCanvas() || !IsActiveAndEnabled()) return;
    const ScreenInfo& screen = UiRuntime::Current().Screen();
    drawList_.ScreenWidth = screen.Width;
    drawList_.ScreenHeight = screen.Height;
    canvasToWorld_ = GetTransform().LocalToWorldMatrix();
    worldToCanvas_ = glm::inverse(canvasToWorld_);
    int depth = 0;
    elementsSeen_ = 0;
    Walk(GetGameObject(), 1.0f, {}, depth);
    // Forget components that are gone once they are most of the cache.
    if (elementCache_.size() > 2 * elementsSeen_ + 256) elementCache_.clear();
}

// Alpha and clip are passed by value, so a group or mask affects its own object and subtree but
// not its siblings. Depth is a reference because it counts through the whole tree.
void Canvas::Walk(const GameObject& object, float alpha, ClipState clip, int& depth) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // One cast per component: groups and masks first, then graphics in component order.
    Graphic* graphics[8];
    // Only the ninth graphic and later go here, so an object with up to eight needs no heap
    // allocation for them.
    std::vector<Graphic*> more;
    int graphicCount = 0;
    const Component* transform = &object.GetTransform();
    for (const auto& component : object.Components()) {
        if (component.get() == transform || !component->Enabled() || component->IsDestroyed()) continue;
        ICanvasElement* element = nullptr;
        // Casting every component every frame is costly; ids are never reused, so the
        // answer for a component can be kept.
        const auto known = elementCache_.find(component->InstanceId());
        if (known != elementCache_.end()) {
            // Known non-elements leave before the cast. Known elements are cast again, as the
            // cache holds a yes or no and not a pointer.
            if (!known->second) continue;
            element = dynamic_cast<ICanvasElement*>(component.get());
        } else {
            element = dynamic_cast<ICanvasElement*>(component.get());
            elementCache_.emplace(component->InstanceId(), element != nullptr);
        }
        ++elementsSeen_;
        if (!element) continue;
        switch (element->CanvasElementKind()) {
        case ICanvasElement::Kind::Group: {
            const auto* group = static_cast<const CanvasGroup*>(element);
            // Under an inherited alpha of 0.5, a group at 0.5 yields 0.25, or 0.5 when it ignores
            // its parents.
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
            break;
        }
        case ICanvasElement::Kind::Mask: {
            // All masks are measured in the root canvas's space, which is what allows rectangles
            // from different objects to be intersected. Nesting can only shrink the area.
            const Rect area = static_cast<const RectMask2D*>(element)->CanvasRect(worldToCanvas_);
            clip.Area = clip.Active ? Rect::Intersection(clip.Area, area) : area;
            clip.Active = true;
            break;
        }
        case ICanvasElement::Kind::Graphic:
            if (graphicCount < 8) {
                graphics[graphicCount++] = static_cast<Graphic*>(element);
            } else {
                more.push_back(static_cast<Graphic*>(element));
            }
            break;
        }
    }
    for (int i = 0; i < graphicCount + static_cast<int>(more.size()); ++i) {
        Graphic* graphic = i < graphicCount ? graphics[i] : more[static_cast<std::size_t>(i - graphicCount)];
        // Depth and order are recorded even when Emit adds nothing to the draw list, for example
        // at zero alpha.
        graphic->SetDepth(depth++);
        ordered_.emplace_back(graphic);
        // A graphic that is not maskable escapes the clip area but still takes the group alpha.
        Emit(*graphic, alpha, graphic->Maskable() ? clip : ClipState{});
    }
    // The list is copied so that a rebuild further down which adds or reorders children cannot
    // invalidate this loop.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) Walk(child->GetGameObject(), alpha, clip, depth);
}

void Canvas::Emit(Graphic& graphic, float alpha, const ClipState& clip) {
    // This must precede the reads of the mesh and its version, or a changed graphic would be drawn
    // from old data.
    graphic.RebuildIfDirty();
    const UiMesh& mesh = graphic.Mesh();
    if (mesh.Indices.empty()) return;
    std::shared_ptr<const Texture> texture = graphic.MainTexture();
    // White leaves the vertex colours unchanged, so a graphic without a texture shows its plain
    // tint.
    if (!texture) texture = Texture::White();
    const Color tint = graphic.TintColor();
    if (tint.a * alpha <= 0.0f) return;

    const Camera* camera = WorldCamera();
    const bool overlay = renderMode_ == RenderMode::ScreenSpaceOverlay ||
                         (renderMode_ == RenderMode::ScreenSpaceCamera && !camera);
    // A world-space canvas without a camera has no way to reach the screen, so it draws nothing.
    if (!overlay && !camera) return;

    // The flag is cleared for a point at or behind the camera and never set back, so one flag can
    // gather the result for many corners.
    auto toScreen = [&](const glm::vec3& canvasPoint, bool& visible) {
        const glm::vec3 world = glm::vec3(canvasToWorld_ * glm::vec4(canvasPoint, 1.0f));
        if (overlay) return glm::vec2(world.x, world.y);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) visible = false;
        return glm::vec2(screen.x, screen.y);
    };

    Rect screenClip;
    if (clip.Active) {
        bool ignored = true;
        // All four corners are projected because the canvas may be tilted in the camera's view.
        // The result is their bounding box; the exact cut against the mask is made in canvas space
        // further down.
        const glm::vec2 a = toScreen({clip.Area.XMin(), clip.Area.YMin(), 0}, ignored);
        const glm::vec2 b = toScreen({clip.Area.XMax(), clip.Area.YMax(), 0}, ignored);
        const glm::vec2 c = toScreen({clip.Area.XMin(), clip.Area.YMax(), 0}, ignored);
        const glm::vec2 d = toScreen({clip.Area.XMax(), clip.Area.YMin(), 0}, ignored);
        screenClip = Rect::MinMax(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                                  std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y}));
    }
    const Rect* clipPointer = clip.Active ? &screenClip : nullptr;

    Graphic::DrawCache& cache = graphic.Cache();
    const std::uint64_t pose = graphic.GetTransform().WorldVersion();
    // Reuse is limited to overlay, since a moving camera changes screen positions without changing
    // any of these keys. Texture size is among them because pixel uvs are divided by it.
    if (overlay && cache.Valid && cache.MeshVersion == graphic.MeshVersion() && cache.PoseVersion == pose &&
        cache.Tint == tint && cache.Alpha == alpha && cache.HasClip == clip.Active &&
        (!clip.Active || cache.Clip == clip.Area) && cache.TextureWidth == texture->Width() &&
        cache.TextureHeight == texture->Height()) {
        drawList_.Add(texture, cache.Vertices.data(), cache.Vertices.size(), cache.Indices.data(),
                      cache.Indices.size(), clipPointer);
        return;
    }

    cache.Vertices.clear();
    cache.Indices.clear();
    const glm::mat4 toCanvas = worldToCanvas_ * graphic.GetTransform().LocalToWorldMatrix();
    // Pixel uvs are brought to the 0 to 1 range: texel 64 of a texture 256 wide becomes 0.25.
    const glm::vec2 uvScale = graphic.UsesPixelUvs()
                                  ? glm::vec2(1.0f / static_cast<float>(texture->Width()),
                                              1.0f / static_cast<float>(texture->Height()))
                                  : glm::vec2(1.0f);
    const Color multiplier(tint.r, tint.g, tint.b, tint.a * alpha);

    std::vector<ClipVertex> local;
    local.reserve(mesh.Vertices.size());
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const UIVertex& v : mesh.Vertices) {
        const glm::vec3 p = glm::vec3(toCanvas * glm::vec4(v.Position, 1.0f));
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        local.push_back({p, v.Uv0 * uvScale, v.Tint.ToColor() * multiplier});
    }

    // A mesh wholly inside the mask skips the cut for each triangle.
    const bool needsClip = clip.Active && !(minX >= clip.Area.XMin() && maxX <= clip.Area.XMax() &&
                                            minY >= clip.Area.YMin() && maxY <= clip.Area.YMax());
    // Touching counts as outside: a mesh ending at x = 100 is culled by a mask that starts there.
    const bool culled = clip.Active && (maxX <= clip.Area.XMin() || minX >= clip.Area.XMax() ||
                                        maxY <= clip.Area.YMin() || minY >= clip.Area.YMax());
    if (!culled && !needsClip) {
        bool visible = true;
        cache.Vertices.reserve(local.size());
        for (const ClipVertex& v : local) cache.Vertices.push_back({toScreen(v.P, visible), v.Uv, v.C});
        // One corner behind the camera drops the whole mesh here, whereas the clipped path drops
        // single triangles.
        if (visible) {
            // The vertices were projected in mesh order, so the indices carry over unchanged.
            cache.Indices = mesh.Indices;
        } else {
            cache.Vertices.clear();
        }
    } else if (!culled) {
        ClipVertex polygon[9];
        for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
            const ClipVertex triangle[3] = {local[mesh.Indices[i]], local[mesh.Indices[i + 1]],
                                            local[mesh.Indices[i + 2]]};
            const int n = ClipTriangle(triangle, clip.Area, polygon);
            if (n < 3) continue;
            bool visible = true;
            // Marks where this polygon starts, both as the shared corner of its fan and as the
            // point to roll back to if a corner is not visible.
            const auto first = static_cast<std::uint32_t>(cache.Vertices.size());
            for (int k = 0; k < n; ++k) cache.Vertices.push_back({toScreen(polygon[k].P, visible), polygon[k].Uv,
                                                                  polygon[k].C});
            if (!visible) {
                cache.Vertices.resize(first);
                continue;
            }
            // A clipped triangle stays convex, so a fan from its first corner covers it: five
            // corners give (0,1,2), (0,2,3) and (0,3,4).
            for (int k = 1; k + 1 < n; ++k) {
                cache.Indices.push_back(first);
                cache.Indices.push_back(first + static_cast<std::uint32_t>(k));
                cache.Indices.push_back(first + static_cast<std::uint32_t>(k + 1));
            }
        }
    }
    // The keys are stored even for an empty result, so a culled overlay graphic also takes the
    // short path next time.
    cache.Valid = overlay;
    cache.MeshVersion = graphic.MeshVersion();
    cache.PoseVersion = pose;
    cache.Tint = tint;
    cache.Alpha = alpha;
    cache.HasClip = clip.Active;
    cache.Clip = clip.Area;
    cache.TextureWidth = texture->Width();
    cache.TextureHeight = texture->Height();
    drawList_.Add(texture, cache.Vertices.data(), cache.Vertices.size(), cache.Indices.data(), cache.Indices.size(),
                  clipPointer);
}

void Canvas::OnEnable() {
    // Without a RectTransform, UpdatePlacement would return without doing anything, so one is
    // added before the canvas is registered and placed.
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
    UiRuntime& runtime = UiRuntime::Current();
    runtime.RegisterCanvas(*this);
    UpdatePlacement(runtime.Screen());
}

void Canvas::OnDisable() {
    drawList_.Clear();
    ordered_.clear();
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterCanvas(*this);
}

} // namespace Engine::UI
