/*
 * Keeps a canvas in the world on the "UI" layer, gives it a camera for its input and turns it with
 * the player camera. Cameras come from Construct or, where one is missing, from a search of the
 * scene in Awake and at each enable. The searches tell the two cameras apart by their culling
 * masks.
 */
#include "Runtime/UI/WorldSpace/WorldSpaceUiCanvas.h"

#include <functional>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"

namespace Runtime::UI::WorldSpace {

std::uint32_t WorldSpaceUiCanvas::UiLayerMask() {
    const int layer = Engine::Layers::NameToLayer("UI");
    // Layer 5, for example, gives 1 << 5 = 32. A negative index means there is no such layer, and
    // shifting by it would be undefined.
    return layer < 0 ? 0u : (1u << static_cast<unsigned>(layer));
}

Engine::Camera* WorldSpaceUiCanvas::FindUiCamera(const Engine::Scene& scene) {
    const std::uint32_t mask = UiLayerMask();
    for (Engine::Camera* camera : scene.FindAll<Engine::Camera>(true)) {
        // Equality, not a bit test: a camera that draws the UI layer along with others does not
        // count.
        if (camera->CullingMask() == mask) return camera;
    }
    return nullptr;
}

Engine::Camera* WorldSpaceUiCanvas::FindPlayerCamera(const Engine::Scene& scene) {
    const std::uint32_t mask = UiLayerMask();
    for (Engine::Camera* camera : scene.FindAll<Engine::Camera>(true)) {
        if (camera->GetGameObject().CompareTag("MainCamera") && camera->CullingMask() != mask) return camera;
    }
    return nullptr;
}

void WorldSpaceUiCanvas::Construct(Engine::Camera* uiCamera, Engine::Camera* playerCamera) {
    playerCamera_ = playerCamera;
    AssignUiCamera(uiCamera);
}

void WorldSpaceUiCanvas::AssignUiCamera(Engine::Camera* uiCamera) {
    if (!worldCanvas_.Get()) worldCanvas_ = GetComponent<Engine::UI::Canvas>();
    // A null camera leaves the canvas's present one in place, so a search that finds none clears
    // nothing.
    if (Engine::UI::Canvas* canvas = worldCanvas_.Get(); canvas && uiCamera) canvas->SetWorldCamera(uiCamera);
}

void WorldSpaceUiCanvas::Configure(bool facePlayerCamera) {
    FacePlayerCamera = facePlayerCamera;
    // Applied again so that children added after Awake get the layer too, when
    // ApplyUiLayerToChildren is set.
    ApplyUiLayer();
}

void WorldSpaceUiCanvas::ApplyUiLayer() {
    const int layer = Engine::Layers::NameToLayer("UI");
    if (layer < 0) return;
    if (ApplyUiLayerToChildren) GetGameObject().SetLayerRecursively(layer);
    else GetGameObject().SetLayer(layer);
}

void WorldSpaceUiCanvas::ResolveCameras() {
    if (!worldCanvas_.Get()) worldCanvas_ = GetComponent<Engine::UI::Canvas>();
    Engine::Scene* scene = GetGameObject().GetScene();
    if (!scene) return;
    if (Engine::UI::Canvas* canvas = worldCanvas_.Get(); canvas && !canvas->WorldCamera()) {
        AssignUiCamera(FindUiCamera(*scene));
    }
    // A player camera that was destroyed is looked up anew at the next enable; a live one is kept.
    if (!playerCamera_.GetLive()) playerCamera_ = FindPlayerCamera(*scene);
}

void WorldSpaceUiCanvas::Awake() {
    worldCanvas_ = GetComponent<Engine::UI::Canvas>();
    ApplyUiLayer();
    ResolveCameras();
}

void WorldSpaceUiCanvas::OnEnable() { ResolveCameras(); }

void WorldSpaceUiCanvas::LateUpdate() {
    if (!FacePlayerCamera) return;
    if (Engine::Camera* camera = playerCamera_.GetLive()) {
        // Copies the camera's rotation instead of aiming at its position, so the canvas stays
        // parallel to the view plane wherever it stands.
        GetTransform().SetRotation(camera->GetTransform().Rotation());
    }
}

} // namespace Runtime::UI::WorldSpace
