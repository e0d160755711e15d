#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Ray.h"
#include "Engine/Render/Rect.h"
#include "Engine/Scene/Component.h"

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective (or orthographic) camera looking along its transform's forward (+Z). Screen points are
// pixels from the bottom-left corner of the screen; viewport points are 0..1 over the
// camera's own rectangle. Depth values are distances along the view direction.
class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // Vertical field of view in degrees (kept within 1..179).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Orthographic cameras show 2 x OrthographicSize world units from bottom to top.
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    // Near is kept above zero and far beyond near.
    void SetClipPlanes(float nearPlane, float farPlane);
    void SetNearClipPlane(float nearPlane) { SetClipPlanes(nearPlane, far_); }
    void SetFarClipPlane(float farPlane) { SetClipPlanes(near_, farPlane); }

    // Cameras draw in ascending depth; later ones draw over earlier ones.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    glm::vec4 BackgroundColor() const { return background_; }
    void SetBackgroundColor(const glm::vec4& color) { background_ = color; }
    // Layers this camera draws.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    // Normalised rectangle of the screen this camera draws into (0,0,1,1 = all of it).
    Rect ViewportRect() const { return viewport_; }
    void SetViewportRect(const Rect& rect) { viewport_ = rect; }
    // The rectangle in screen pixels.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to camera space (left-handed, +Z forward), and camera space to clip space.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // x, y in pixels; z is ignored. The ray starts on the near plane.
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    // Pixels and depth; a point behind the camera gets a negative depth.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // x, y in pixels, z the depth in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;

    // The first active, enabled camera on an object tagged "MainCamera"; null if none.
    static Camera* Main();
    // Active, enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    glm::vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    bool registered_ = false;
};

} // namespace Engine
