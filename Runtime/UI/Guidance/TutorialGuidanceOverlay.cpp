/*
 * Draws guidance targets as sprites in the world that face the camera, or as arrow badges near the
 * screen edge while a target is out of view. ShowWorldMarkers discards the old set and builds a
 * circle and a badge for each usable target; LateUpdate then picks one of the two every frame and
 * places it. Circles and badges hang under two separate roots, which EnsureRoots makes on demand
 * and OnDestroy removes. Construct supplies the camera, and without a live one LateUpdate keeps
 * the markers hidden.
 */
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Guidance/TutorialDirectionIndicatorGraphic.h"
#include "Runtime/UI/Guidance/TutorialGuidanceScreenMath.h"

namespace Runtime::UI::Guidance {
namespace {

constexpr float DegreesPerRadian = 57.29578f;

std::string MarkerName(std::size_t index) {
    char digits[24];
    // Pads to two digits: 3 gives TutorialMarker_03, while 120 keeps all its digits. The buffer
    // holds the 20 digits of the largest 64-bit index and the terminator.
    std::snprintf(digits, sizeof digits, "%02zu", index);
    return std::string("TutorialMarker_") + digits;
}

void Hide(const TutorialGuidanceOverlay::MarkerView& marker) {
    if (auto* renderer = marker.Renderer.GetLive()) renderer->SetEnabled(false);
    if (auto* badge = marker.Badge.GetLive(); badge && badge->GetGameObject().ActiveSelf())
        badge->GetGameObject().SetActive(false);
}

} // namespace

void TutorialGuidanceOverlay::Construct(Engine::Camera* worldCamera) { worldCamera_ = worldCamera; }

void TutorialGuidanceOverlay::Awake() { EnsureRoots(); }

void TutorialGuidanceOverlay::EnsureRoots() {
    Engine::GameObject& self = GetGameObject();
    // Each root is tested separately, so one that was destroyed elsewhere is made again on the
    // next ShowWorldMarkers. Without a scene the world root stays missing and no markers are
    // built.
    if (!worldRoot_.GetLive() && self.GetScene()) {
        worldRoot_ = &self.GetScene()->CreateGameObject("TutorialGuidanceWorldMarkers");
    }
    if (!screenRoot_.GetLive()) {
        Engine::GameObject& object = Engine::UI::UiFactory::CreateUiObject("TutorialGuidanceScreenIndicators", self);
        auto* rect = object.GetComponent<Engine::UI::RectTransform>();
        // Anchors on opposite corners with zero offsets stretch the root over its parent, so its
        // rect can serve as the screen area for the badges.
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
        object.GetTransform().SetAsLastSibling();
        screenRoot_ = rect;
    }
}

void TutorialGuidanceOverlay::OnDestroy() {
    HideAll();
    // The world root was created in the scene and not under this object, so it would not go away
    // along with it.
    if (auto* root = worldRoot_.GetLive()) Engine::Destroy(*root);
    if (auto* root = screenRoot_.GetLive()) Engine::Destroy(root->GetGameObject());
    worldRoot_.Reset();
    screenRoot_.Reset();
}

void TutorialGuidanceOverlay::ShowWorldMarkers(const std::vector<TutorialGuidanceTarget>& targets) {
    HideAll();
    EnsureRoots();
    Engine::GameObject* worldRoot = worldRoot_.GetLive();
    Engine::UI::RectTransform* screenRoot = screenRoot_.GetLive();
    if (!worldRoot || !screenRoot) return;
    // The sprite's longer side, which UpdateMarker divides by: a 2 by 1 sprite with a WorldSize of
    // 0.9 is scaled by 0.45, making that side 0.9 long. The floor of 0.0001 prevents division by
    // zero.
    const float spriteSize =
        markerSprite ? std::max({Engine::SpriteRenderer::SpriteSize(*markerSprite).x,
                                 Engine::SpriteRenderer::SpriteSize(*markerSprite).y, 0.0001f})
                     : 1.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const TutorialGuidanceTarget& target = targets[i];
        if (!target.Target || target.Target->IsDestroyed()) continue;
        // The index is the position in targets, so a skipped target leaves a gap in the names.
        const std::string name = MarkerName(i);

        Engine::GameObject& circle = worldRoot->CreateChild(name);
        auto& renderer = circle.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(markerSprite);
        if (markerMaterial) renderer.SetSharedMaterial(markerMaterial);
        renderer.SetColor({markerColor.r, markerColor.g, markerColor.b, markerColor.a});
        renderer.SetSortingOrder(sortingOrder);

        Engine::GameObject& badgeObject = Engine::UI::UiFactory::CreateUiObject(name + "_Direction", screenRoot->GetGameObject());
        auto* badge = badgeObject.GetComponent<Engine::UI::RectTransform>();
        // Anchored to the centre because UpdateMarker works out badge positions relative to the
        // middle of the screen root.
        badge->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        badge->SetPivot({0.5f, 0.5f});
        badge->SetSizeDelta({directionIndicatorSize, directionIndicatorSize});
        auto& graphic = badgeObject.AddComponent<TutorialDirectionIndicatorGraphic>();
        graphic.SetRaycastTarget(false);
        graphic.SetColors(directionBackgroundColor, directionArrowColor);
        // Starts inactive so the badge does not appear at the centre before UpdateMarker has
        // placed it.
        badgeObject.SetActive(false);

        MarkerView view;
        view.Circle = &circle;
        view.Renderer = &renderer;
        view.Badge = badge;
        view.Target = target.Target;
        view.Offset = target.Offset;
        view.WorldSize = target.WorldSize;
        view.SpriteSize = spriteSize;
        markers_.push_back(view);
    }
}

void TutorialGuidanceOverlay::ShowWorldMarkers(const std::vector<Engine::Transform*>& transforms) {
    plainTargets_.clear();
    // Plain transforms all get the overlay's own offset and size, then follow the same path as
    // full targets.
    for (Engine::Transform* transform : transforms) plainTargets_.emplace_back(transform, worldOffset, markerWorldSize);
    ShowWorldMarkers(plainTargets_);
}

void TutorialGuidanceOverlay::HideAll() {
    for (const MarkerView& marker : markers_) {
        // Either object may already be gone, for instance together with its root, so each is
        // checked before it is destroyed.
        if (auto* circle = marker.Circle.GetLive()) Engine::Destroy(*circle);
        if (auto* badge = marker.Badge.GetLive()) Engine::Destroy(badge->GetGameObject());
    }
    markers_.clear();
}

float TutorialGuidanceOverlay::PulseAt(double unscaledTime) const {
    // Swings around 1 by pulseScale: 0.1 gives sizes from 0.9 to 1.1. The sine is taken in double
    // so that a long running time does not make the motion coarse.
    return 1.0f + pulseScale * static_cast<float>(std::sin(unscaledTime * static_cast<double>(pulseSpeed)));
}

void TutorialGuidanceOverlay::LateUpdate() {
    if (markers_.empty()) return;
    const float pulse = PulseAt(Engine::Time::UnscaledTime());
    Engine::Camera* camera = worldCamera_.GetLive();
    Engine::UI::RectTransform* screenRoot = screenRoot_.GetLive();
    // Makes the first off-screen marker of this frame collect the panels again; the others reuse
    // the list, and a frame with no badges skips the work.
    keepOutGathered_ = false;
    for (MarkerView& marker : markers_) UpdateMarker(marker, camera, screenRoot, pulse);
}

void TutorialGuidanceOverlay::CollectKeepOut(const Engine::UI::RectTransform& screenRoot) {
    keepOut_.clear();
    keepOutGathered_ = true;
    const glm::vec2 centre = screenRoot.GetRect().Center();
    const Engine::Transform& space = screenRoot.GetTransform();
    for (const auto& ref : keepOutPanels) {
        const Engine::UI::RectTransform* panel = ref.GetLive();
        if (!panel || !panel->GetGameObject().ActiveInHierarchy()) continue;
        // A panel faded out by its canvas groups is still active, but badges need not avoid it.
        if (Engine::UI::CanvasGroup::InheritedAlpha(panel->GetGameObject()) <= 0.01f) continue;
        // Starting from inverted infinities lets the first corner set both bounds. A rotated panel
        // ends up as the upright box around its corners.
        glm::vec2 low(std::numeric_limits<float>::infinity()), high(-std::numeric_limits<float>::infinity());
        for (const glm::vec3& corner : panel->GetWorldCorners()) {
            // Subtracting the centre puts the panel in the same centre-based coordinates as the
            // badge's anchored position.
            const glm::vec2 p = glm::vec2(space.InverseTransformPoint(corner)) - centre;
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        keepOut_.push_back(Engine::Rect::MinMax(low.x, low.y, high.x, high.y));
    }
}

void TutorialGuidanceOverlay::UpdateMarker(MarkerView& marker, Engine::Camera* camera,
                                           Engine::UI::RectTransform* screenRoot, float pulse) {
    Engine::Transform* target = marker.Target.GetLive();
    Engine::SpriteRenderer* renderer = marker.Renderer.GetLive();
    Engine::UI::RectTransform* badge = marker.Badge.GetLive();
    // A target destroyed after its marker was built ends up here; the marker stays hidden until
    // the next ShowWorldMarkers or HideAll removes it.
    if (!target || !camera || !screenRoot || !renderer || !badge) {
        Hide(marker);
        return;
    }
    const glm::vec3 world = target->Position() + marker.Offset;
    const glm::vec3 viewport = camera->WorldToViewportPoint(world);
    const bool onScreen = TutorialGuidanceScreenMath::IsVisible(viewport, viewportVisibilityPadding);
    if (renderer->Enabled() != onScreen) renderer->SetEnabled(onScreen);
    Engine::GameObject& badgeObject = badge->GetGameObject();
    // Badge and circle must be in opposite states, so equal values mean the badge has to be
    // switched. Testing first avoids setting an unchanged state every frame.
    if (badgeObject.ActiveSelf() == onScreen) badgeObject.SetActive(!onScreen);

    if (!onScreen) {
        const Engine::Transform& eye = camera->GetTransform();
        const glm::vec2 d =
            TutorialGuidanceScreenMath::ScreenDirection(viewport, eye.InverseTransformPoint(world), camera->Aspect());
        if (!keepOutGathered_) CollectKeepOut(*screenRoot);
        const glm::vec2 onEdge =
            TutorialGuidanceScreenMath::ClampDirectionToRect(d, screenRoot->GetRect().Size(), screenEdgePadding);
        // The largest the pulse makes it, so the badge does not creep along with the pulse.
        const float half = directionIndicatorSize * 0.5f * (1.0f + std::abs(pulseScale) * 0.35f);
        // With a size of 64 and a pulseScale of 0.1, half is 32 * 1.035 = 33.12, whatever the
        // pulse is at this moment.
        badge->SetAnchoredPosition(TutorialGuidanceScreenMath::KeepClearOf(onEdge, keepOut_, half));
        // The arrow is drawn along +x, so the angle from +x is the rotation itself: a direction of
        // (0, 1) gives 90 degrees and points up.
        const float degrees = std::atan2(d.y, d.x) * DegreesPerRadian;
        badge->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
        // The badge takes only 35 percent of the swing: a pulse of 1.1 scales it by 1.035.
        const float scale = 1.0f + (pulse - 1.0f) * 0.35f;
        badge->SetLocalScale(glm::vec3(scale));
        return;
    }

    Engine::Transform& circle = renderer->GetTransform();
    circle.SetPosition(world);
    circle.SetLocalScale(glm::vec3(marker.WorldSize / marker.SpriteSize * pulse));
    const glm::vec3 toCircle = world - camera->GetTransform().Position();
    const float squared = glm::dot(toCircle, toCircle);
    // Within 0.01 units of the camera there is no dependable direction to face, so the circle
    // keeps its last rotation.
    if (squared > 0.0001f) {
        const float length = std::sqrt(squared);
        const glm::vec3 forward = length > 0.00001f ? toCircle / length : glm::vec3(0.0f);
        circle.SetRotation(Engine::Math::LookRotation(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

} // namespace Runtime::UI::Guidance
