#pragma once
#include <string>
#include <vector>

#include "Engine/Render/Bounds.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace Runtime::Environment::Performance {

// One renderer of a tree with what its author set.
struct RendererEntry {
    Engine::WeakRef<Engine::Renderer> Renderer;
    Engine::ShadowCastingMode OriginalShadowMode = Engine::ShadowCastingMode::On;
    bool OriginalForceRenderingOff = false;
    bool IsLeaf = false;
};

// One tree: the renderers under one child of the forest.
struct TreeGroupEntry {
    Engine::Bounds Bounds;
    std::vector<RendererEntry> Renderers;
    bool IsVisible = true;
    bool IsPermanent = false;
};

// On the forest's root: stops drawing trees farther than the cull distance from the
// camera, keeps the trees nearest the fence drawn, and turns leaf shadows off. It only
// touches each renderer's drawing-off switch and shadow mode and gives both back when
// disabled.
class ForestPerformanceController final : public Engine::Behaviour {
public:
    // Set in the scene. Without a camera the main camera is used.
    Engine::WeakRef<Engine::Camera> targetCamera;
    float cullDistance = 105.0f;
    float cullHysteresis = 4.0f;
    // Seconds of unscaled time between refreshes.
    float refreshInterval = 0.2f;
    bool disableLeafShadows = true;
    std::string leafMaterialToken = "Leaves";
    // Without one, the scene object named "Fence".
    Engine::WeakRef<Engine::GameObject> permanentTreesAnchor;
    int permanentTreeCount = 20;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void BuildGroups();
    void Refresh(bool force);
    void Restore();

    const std::vector<TreeGroupEntry>& Groups() const { return groups_; }

private:
    Engine::Camera* ResolveCamera();
    void MarkPermanentGroups();
    Engine::GameObject* ResolveAnchor() const;
    bool IsLeaf(const Engine::Renderer& renderer) const;

    std::vector<TreeGroupEntry> groups_;
    int cachedHierarchyCount_ = 0;
    double nextRefreshTime_ = 0.0;
    Engine::WeakRef<Engine::Camera> camera_;
};

} // namespace Runtime::Environment::Performance
