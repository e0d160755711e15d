#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Render/Rect.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Color.h"
#include "Engine/UI/RectTransform.h"
#include "Runtime/UI/Guidance/TutorialGuidanceTarget.h"

namespace Engine {
class Camera;
class GameObject;
class Material;
class SpriteRenderer;
class Transform;
namespace UI {
class RectTransform;
class Sprite;
} // namespace UI
} // namespace Engine

namespace Runtime::UI::Guidance {

class TutorialDirectionIndicatorGraphic;

// Draws the current step's markers: a pulsing circle over each target in view and, for a
// target off screen or behind the camera, an arrow badge at the screen edge. Markers are
// rebuilt only by ShowWorldMarkers; each frame only moves, scales and turns them. Sits on
// an object of the HUD's canvas, since the badges are UI graphics under it.
class TutorialGuidanceOverlay : public Engine::Behaviour {
public:
    // Set by the scene builder.
    Engine::UI::Color markerColor{1.0f, 0.86f, 0.12f, 0.95f};
    glm::vec3 worldOffset{0.0f, 1.15f, 0.0f};
    // The circle; without one the circles draw nothing and the badges still show.
    std::shared_ptr<const Engine::UI::Sprite> markerSprite;
    std::shared_ptr<Engine::Material> markerMaterial;
    float markerWorldSize = 0.9f;
    float pulseScale = 0.18f;
    // Radians per second of real time.
    float pulseSpeed = 4.0f;
    int sortingOrder = 250;
    Engine::UI::Color directionBackgroundColor{0.035f, 0.09f, 0.16f, 0.94f};
    Engine::UI::Color directionArrowColor{1.0f, 0.86f, 0.12f, 1.0f};
    // Canvas units.
    float directionIndicatorSize = 58.0f;
    float screenEdgePadding = 52.0f;
    // A target nearer than this to a viewport edge counts as off screen.
    float viewportVisibilityPadding = 0.045f;
    // HUD panels the badges keep off while they show (drawn back toward the screen's centre,
    // still pointing the same way); panels hidden or faded out do not count.
    std::vector<Engine::WeakRef<Engine::UI::RectTransform>> keepOutPanels;

    // One shown target.
    struct MarkerView {
        Engine::WeakRef<Engine::GameObject> Circle;
        Engine::WeakRef<Engine::SpriteRenderer> Renderer;
        Engine::WeakRef<Engine::UI::RectTransform> Badge;
        Engine::WeakRef<Engine::Transform> Target;
        glm::vec3 Offset{0.0f};
        float WorldSize = 0.9f;
        // The larger side of the sprite in world units; 1 without a sprite.
        float SpriteSize = 1.0f;
    };

    // The camera may be null: then no marker shows.
    void Construct(Engine::Camera* worldCamera);

    void ShowWorldMarkers(const std::vector<TutorialGuidanceTarget>& targets);
    // Plain transforms get the overlay's own offset and size.
    void ShowWorldMarkers(const std::vector<Engine::Transform*>& transforms);
    void HideAll();

    const std::vector<MarkerView>& Markers() const { return markers_; }
    Engine::GameObject* WorldRoot() const { return worldRoot_.GetLive(); }
    Engine::UI::RectTransform* ScreenRoot() const { return screenRoot_.GetLive(); }
    // The pulse factor at a real time.
    float PulseAt(double unscaledTime) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void EnsureRoots();
    void UpdateMarker(MarkerView& marker, Engine::Camera* camera, Engine::UI::RectTransform* screenRoot, float pulse);
    void CollectKeepOut(const Engine::UI::RectTransform& screenRoot);

    std::vector<MarkerView> markers_;
    std::vector<TutorialGuidanceTarget> plainTargets_;
    // This frame's shown keep-out panels, relative to the screen root's centre; gathered at
    // the first badge that needs them.
    std::vector<Engine::Rect> keepOut_;
    bool keepOutGathered_ = false;
    Engine::WeakRef<Engine::Camera> worldCamera_;
    Engine::WeakRef<Engine::GameObject> worldRoot_;
    Engine::WeakRef<Engine::UI::RectTransform> screenRoot_;
};

} // namespace Runtime::UI::Guidance
