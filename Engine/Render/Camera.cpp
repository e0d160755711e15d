/*
 * Turns a camera's transform and lens settings into matrices, and converts points between world,
 * viewport and screen space. The screen versions map through PixelRect and hand over to, or build
 * on, the viewport versions, so the geometry lives in one place. Enabled cameras are also kept in
 * a shared list of raw pointers, which OnEnable fills and OnDisable or the destructor empties;
 * Main and AllCameras read it.
 */
#include "Engine/Render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

Camera::~Camera() { Unregister(); }

void Camera::SetFieldOfView(float degrees) {
    // NaN would pass straight through clamp, so it is dropped here and the old angle stays.
    if (!std::isfinite(degrees)) return;
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetOrthographicSize(float size) {
    if (std::isfinite(size) && size > 0.0f) orthographicSize_ = size;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!std::isfinite(nearPlane) || !std::isfinite(farPlane)) return;
    // Near is settled first because far is measured against it: SetClipPlanes(5, 2) gives near 5
    // and far 5.001.
    near_ = std::max(nearPlane, 0.001f);
    far_ = std::max(farPlane, near_ + 0.001f);
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Cuts off whatever part of the viewport lies outside the screen. On an 800 pixel wide screen,
    // a viewport with X 0.5 and width 1 becomes X 400 and width 400.
    const Rect unit = Rect::Intersection(viewport_, Rect(0, 0, 1, 1));
    return Rect(unit.X * w, unit.Y * h, unit.Width * w, unit.Height * h);
}

int Camera::PixelWidth() const { return std::max(1, static_cast<int>(std::lround(PixelRect().Width))); }
int Camera::PixelHeight() const { return std::max(1, static_cast<int>(std::lround(PixelRect().Height))); }

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rectangle gives 1, which avoids a division by zero here and in the projection.
    return r.Height > 0.0f && r.Width > 0.0f ? r.Width / r.Height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Rotation and position only: scaling the camera object must not scale the view.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    // Translating the rotation matrix multiplies on the right, so a point first has the camera
    // position subtracted and is then rotated. The conjugate is the inverse only for a unit
    // quaternion.
    return glm::translate(rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic_) {
        const float h = orthographicSize_;
        const float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewportPoint) const {
    const glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    // Maps 0..1 to -1..1, so the viewport centre 0.5 becomes 0.
    const glm::vec2 ndc(viewportPoint.x * 2.0f - 1.0f, viewportPoint.y * 2.0f - 1.0f);
    // The _NO projections put the near plane at depth -1 and the far plane at 1. Unprojecting both
    // gives two points on the ray, which works for perspective and orthographic cameras alike.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return Ray(glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint)));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    const Rect r = PixelRect();
    return ViewportPointToRay({(screenPoint.x - r.X) / std::max(r.Width, 1.0f),
                               (screenPoint.y - r.Y) / std::max(r.Height, 1.0f), 0.0f});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // Behind the camera w is negative; dividing by |w| keeps x and y on the right side.
    const float w = std::abs(clip.w) > 1e-7f ? std::abs(clip.w) : 1e-7f;
    // The depth returned is the view-space z in world units, not the clip depth, so
    // ViewportToWorldPoint can take it back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const Rect r = PixelRect();
    return {r.X + v.x * r.Width, r.Y + v.y * r.Height, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
    // Point on the view ray through the viewport point whose view depth is z.
    const float depth = viewportPoint.z;
    // Half the visible height at that depth. With a 60 degree field of view and depth 10 it is
    // tan(30) * 10, about 5.77; an orthographic view has the same height at every depth.
    const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * depth;
    const glm::vec3 view((viewportPoint.x * 2.0f - 1.0f) * halfHeight * Aspect(),
                         (viewportPoint.y * 2.0f - 1.0f) * halfHeight, depth);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Rect r = PixelRect();
    return ViewportToWorldPoint({(screenPoint.x - r.X) / std::max(r.Width, 1.0f),
                                 (screenPoint.y - r.Y) / std::max(r.Height, 1.0f), screenPoint.z});
}

Camera* Camera::Main() {
    // The list is in enabling order, so with several tagged cameras the one enabled earliest wins.
    for (Camera* camera : Registry()) {
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::OnEnable() {
    if (registered_) return;
    Registry().push_back(this);
    registered_ = true;
}

void Camera::OnDisable() { Unregister(); }

// Runs from both OnDisable and the destructor; the flag makes the second call do nothing. Without
// the destructor's call, a camera destroyed while still registered would leave a dangling pointer
// in the list.
void Camera::Unregister() {
    if (!registered_) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registered_ = false;
}

} // namespace Engine
