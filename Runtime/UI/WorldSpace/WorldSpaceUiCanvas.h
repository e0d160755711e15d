#pragma once
#include <cstdint>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Camera;
class Scene;
} // namespace Engine
namespace Engine::UI {
class Canvas;
}

namespace Runtime::UI::WorldSpace {

// A canvas placed in the 3D world: on the "UI" layer, clicked through the UI camera, and
// turned to the player camera every frame.
class WorldSpaceUiCanvas final : public Engine::Behaviour {
public:
    static constexpr const char* UICameraId = "UICamera";
    static constexpr const char* PlayerCameraId = "PlayerCamera";

    bool FacePlayerCamera = true;
    bool ApplyUiLayerToChildren = true;

    // The cameras bound under UICameraId and PlayerCameraId.
    void Construct(Engine::Camera* uiCamera, Engine::Camera* playerCamera);
    void AssignUiCamera(Engine::Camera* uiCamera);
    void Configure(bool facePlayerCamera);

    // The camera whose culling mask is exactly the "UI" layer's bit (inactive ones included).
    static Engine::Camera* FindUiCamera(const Engine::Scene& scene);
    // The first camera tagged "MainCamera" whose mask is not exactly the "UI" bit.
    static Engine::Camera* FindPlayerCamera(const Engine::Scene& scene);
    static std::uint32_t UiLayerMask();

    Engine::Camera* PlayerCamera() const { return playerCamera_.GetLive(); }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ApplyUiLayer();
    void ResolveCameras();

    Engine::WeakRef<Engine::UI::Canvas> worldCanvas_;
    Engine::WeakRef<Engine::Camera> playerCamera_;
};

} // namespace Runtime::UI::WorldSpace
