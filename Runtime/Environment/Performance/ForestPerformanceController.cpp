/*
 * Sorts the renderers below this object into tree groups and switches distant groups off by camera
 * distance. Awake and OnEnable build the groups, Update refreshes them at an interval and rebuilds
 * them when the hierarchy's size changes, and Refresh writes the visibility and shadow modes. Each
 * entry keeps the values its renderer had when the group was built; Refresh derives its writes
 * from them and Restore puts them back. Restore must therefore run before groups are rebuilt.
 */
#include "Runtime/Environment/Performance/ForestPerformanceController.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"

namespace Runtime::Environment::Performance {
namespace {

// The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool ContainsIgnoringCase(const std::string& text, const std::string& token) {
    const auto it = std::search(text.begin(), text.end(), token.begin(), token.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// An empty string counts as blank too, since all_of is true for an empty range.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Squared distance on the ground plane from a point to a box's footprint.
float HorizontalSqrDistance(const glm::vec3& point, const Engine::Bounds& box) {
    const glm::vec3 min = box.Min();
    const glm::vec3 max = box.Max();
    // Along one axis at most one difference is positive, and inside the span both are not, leaving
    // 0. A box from 2 to 5 and a point at 7 give 2.
    const float dx = std::max({min.x - point.x, 0.0f, point.x - max.x});
    const float dz = std::max({min.z - point.z, 0.0f, point.z - max.z});
    return dx * dx + dz * dz;
}

// Squared distance from a point to a box; 0 inside it.
float SqrDistance(const Engine::Bounds& box, const glm::vec3& point) {
    const glm::vec3 offset = point - box.ClosestPoint(point);
    return offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
}

} // namespace

void ForestPerformanceController::Awake() {
    ResolveCamera();
    BuildGroups();
}

void ForestPerformanceController::OnEnable() {
    nextRefreshTime_ = 0.0;
    if (groups_.empty()) BuildGroups();
    // Forced, because OnDisable gave the renderers their own settings back while the groups may
    // still be the same.
    Refresh(true);
}

void ForestPerformanceController::Update() {
    // Unscaled time keeps the culling running while the time scale is 0, as it is during a
    // simulation pause.
    const double now = Engine::Time::UnscaledTime();
    if (now < nextRefreshTime_) return;
    // The floor of 0.05 limits refreshes to about 20 a second, even with a zero or negative
    // interval.
    nextRefreshTime_ = now + std::max(0.05f, refreshInterval);
    if (groups_.empty() || GetGameObject().HierarchyCount(true) != cachedHierarchyCount_) BuildGroups();
    Refresh(false);
}

void ForestPerformanceController::OnDisable() { Restore(); }

Engine::Camera* ForestPerformanceController::ResolveCamera() {
    if (Engine::Camera* chosen = targetCamera.Get()) {
        camera_ = chosen;
    } else {
        camera_ = Engine::Camera::Main();
    }
    return camera_.Get();
}

bool ForestPerformanceController::IsLeaf(const Engine::Renderer& renderer) const {
    // Without this check an empty token would match every named material and make every such
    // renderer a leaf.
    if (IsBlank(leafMaterialToken)) return false;
    const auto& materials = renderer.SharedMaterials();
    return std::any_of(materials.begin(), materials.end(), [&](const auto& material) {
        return material && ContainsIgnoringCase(material->Name(), leafMaterialToken);
    });
}

void ForestPerformanceController::BuildGroups() {
    // Undoes this controller's own changes before the settings are read below. Otherwise a culled
    // tree's forced-off state would be recorded as the original and the tree would never come
    // back.
    if (!groups_.empty()) Restore();

    Engine::GameObject& self = GetGameObject();
    // A forest authored under one wrapper object groups by the wrapper's children.
    Engine::Transform* container = &self.GetTransform();
    if (container->ChildCount() == 1 && container->GetChild(0)->ChildCount() > 1) container = container->GetChild(0);

    std::vector<TreeGroupEntry> groups;
    std::map<const Engine::Transform*, std::size_t> groupOfRoot;
    for (Engine::Renderer* renderer : self.GetComponentsInChildren<Engine::Renderer>(true)) {
        // Climbs to the ancestor directly below the container, which identifies the tree: for a
        // leaf renderer under container/oak/branch, that is oak.
        const Engine::Transform* root = &renderer->GetTransform();
        while (root->Parent() && root->Parent() != container) root = root->Parent();
        // The map stores an index rather than a pointer, because the vector moves its groups as it
        // grows. emplace leaves a known root alone and returns its existing index.
        auto [it, added] = groupOfRoot.emplace(root, groups.size());
        if (added) groups.emplace_back();
        TreeGroupEntry& group = groups[it->second];
        group.Renderers.push_back({renderer, renderer->ShadowCasting(), renderer->ForceRenderingOff(), IsLeaf(*renderer)});
        // The first renderer replaces the default box instead of extending it, so the default has
        // no influence on the tree's extent.
        if (group.Renderers.size() == 1) {
            group.Bounds = renderer->WorldBounds();
        } else {
            group.Bounds.Encapsulate(renderer->WorldBounds());
        }
    }
    groups_ = std::move(groups);
    MarkPermanentGroups();
    cachedHierarchyCount_ = self.HierarchyCount(true);
}

Engine::GameObject* ForestPerformanceController::ResolveAnchor() const {
    if (Engine::GameObject* anchor = permanentTreesAnchor.Get()) return anchor;
    const Engine::Scene* scene = GetGameObject().GetScene();
    return scene ? scene->Find("Fence") : nullptr;
}

void ForestPerformanceController::MarkPermanentGroups() {
    // Cleared before the early returns, so a count of 0 or a missing anchor leaves no group
    // permanent.
    for (auto& group : groups_) group.IsPermanent = false;
    const int wanted = std::max(0, permanentTreeCount);
    if (groups_.empty() || wanted == 0) return;
    const Engine::GameObject* anchor = ResolveAnchor();
    if (!anchor) return;

    // An anchor without renderers is treated as a single point at its position.
    Engine::Bounds anchorBox(anchor->GetTransform().Position(), glm::vec3(0.0f));
    bool hasBounds = false;
    for (const Engine::Renderer* renderer : anchor->GetComponentsInChildren<Engine::Renderer>(true)) {
        if (!hasBounds) {
            anchorBox = renderer->WorldBounds();
            hasBounds = true;
        } else {
            anchorBox.Encapsulate(renderer->WorldBounds());
        }
    }

    std::vector<std::size_t> order(groups_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, leaving groups_ in its own order. Equal distances are settled by x, then z,
    // then the original order, so the same trees are chosen on each rebuild. With the default
    // count, the first 20 become permanent.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const glm::vec3 ca = groups_[a].Bounds.Center;
        const glm::vec3 cb = groups_[b].Bounds.Center;
        const float da = HorizontalSqrDistance(ca, anchorBox);
        const float db = HorizontalSqrDistance(cb, anchorBox);
        if (da != db) return da < db;
        if (ca.x != cb.x) return ca.x < cb.x;
        return ca.z < cb.z;
    });
    const std::size_t count = std::min(static_cast<std::size_t>(wanted), order.size());
    for (std::size_t i = 0; i < count; ++i) groups_[order[i]].IsPermanent = true;
}

void ForestPerformanceController::Refresh(bool force) {
    if (!targetCamera.Get()) ResolveCamera();
    const Engine::Camera* camera = camera_.Get();
    // Without a camera nothing is written, and the trees keep their last state.
    if (!camera || groups_.empty()) return;
    const glm::vec3 eye = camera->GetTransform().Position();
    const float distance = std::max(1.0f, cullDistance);
    const float hysteresis = std::max(0.0f, cullHysteresis);

    for (auto& group : groups_) {
        // A visible tree gets the wider limit, so one at the edge doesn't flicker. With 105 and 4,
        // it disappears beyond 109 and returns only at 105 or nearer.
        const float limit = distance + (group.IsVisible ? hysteresis : 0.0f);
        // Measured to the tree's box, not its centre, so a big tree stays while any part of its
        // box is near enough. Both sides are squared to avoid a root.
        const bool visible = SqrDistance(group.Bounds, eye) <= limit * limit || group.IsPermanent;
        if (force || visible != group.IsVisible) {
            for (const auto& entry : group.Renderers) {
                // A renderer its author switched off stays off.
                if (Engine::Renderer* renderer = entry.Renderer.Get()) {
                    renderer->SetForceRenderingOff(entry.OriginalForceRenderingOff || !visible);
                }
            }
            group.IsVisible = visible;
        }
        for (const auto& entry : group.Renderers) {
            Engine::Renderer* renderer = entry.Renderer.Get();
            if (!renderer) continue;
            // Worked out on every refresh, even for trees whose visibility didn't change, so
            // toggling disableLeafShadows takes effect without a rebuild.
            const auto wanted = entry.IsLeaf && disableLeafShadows ? Engine::ShadowCastingMode::Off
                                                                   : entry.OriginalShadowMode;
            if (force || renderer->ShadowCasting() != wanted) renderer->SetShadowCasting(wanted);
        }
    }
}

// Keeps the groups, which lets OnEnable reuse them. Marking them visible matches the restored
// renderers and gives the next refresh the wider limit. Destroyed renderers are skipped.
void ForestPerformanceController::Restore() {
    for (auto& group : groups_) {
        for (const auto& entry : group.Renderers) {
            if (Engine::Renderer* renderer = entry.Renderer.Get()) {
                renderer->SetForceRenderingOff(entry.OriginalForceRenderingOff);
                renderer->SetShadowCasting(entry.OriginalShadowMode);
            }
        }
        group.IsVisible = true;
    }
}

} // namespace Runtime::Environment::Performance
