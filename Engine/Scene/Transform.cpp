/*
 * Stores each object's local pose and derives its world matrix, rotation and scale on demand.
 * Setters write local values and invalidate the whole subtree; the next world read recomputes
 * through the parents and caches the result. World-space setters first convert into the parent's
 * space, so local values stay the single source. Reparenting is passed to the game object, while
 * sibling order is edited here. The Math functions convert between Euler degrees, directions and
 * quaternions.
 */
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"

namespace Engine {
namespace {
std::uint64_t& VersionCounter() {
    // One counter serves all transforms, so no two changes share a number. It is not synchronised,
    // so transforms must not be changed from several threads at once.
    static std::uint64_t counter = 1;
    return counter;
}
std::uint64_t NextVersion() { return ++VersionCounter(); }
} // namespace

Transform::Transform() = default;

std::uint64_t Transform::LatestWorldVersion() { return VersionCounter(); }

void Transform::Invalidate() {
    // There is no early exit for a transform that is already dirty: code comparing versions must
    // see each change, even when nobody read the world pose in between.
    dirty_ = true;
    version_ = NextVersion();
    for (Transform* child : children_) child->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        // These calls update the parent first, so the recursion climbs until it reaches a clean
        // ancestor or the root.
        world_ = parent_->LocalToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        // A product per axis ignores rotation between the two. Under a parent scaled (2, 1, 1), a
        // child turned 90 degrees about z still reports 2 on its own x, although that axis now
        // lies along the parent's unscaled y.
        lossyScale_ = parent_->LossyScale() * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& value) { localPosition_ = value; Invalidate(); }
void Transform::SetLocalRotation(const glm::quat& value) { localRotation_ = glm::normalize(value); Invalidate(); }
void Transform::SetLocalScale(const glm::vec3& value) { localScale_ = value; Invalidate(); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }
glm::quat Transform::Rotation() const { UpdateWorld(); return worldRotation_; }
glm::vec3 Transform::LossyScale() const { UpdateWorld(); return lossyScale_; }

void Transform::SetPosition(const glm::vec3& value) {
    // The inverse undoes the parent's scale as well: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 becomes local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(value) : value;
    Invalidate();
}

void Transform::SetRotation(const glm::quat& value) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * value : value);
    Invalidate();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
    // One call covers both values, so the subtree is walked once instead of twice.
    Invalidate();
}

glm::vec3 Transform::EulerAngles() const { return Math::ToEuler(Rotation()); }
glm::vec3 Transform::LocalEulerAngles() const { return Math::ToEuler(localRotation_); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Math::Euler(degrees)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& forward) { SetRotation(Math::LookRotation(forward)); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    const glm::vec3 direction = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the current rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, up));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is only rotated, not scaled, so (0, 0, 1) moves one world unit along Forward
    // whatever the object's scale.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat delta = Math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes; multiplying the local rotation on the
    // right turns about the object's own axes.
    if (worldSpace) {
        SetRotation(delta * Rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}
// A w of 0 leaves out the translation but keeps scale, unlike TransformDirection, which preserves
// length.
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0.0f));
}

const glm::mat4& Transform::LocalToWorldMatrix() const { UpdateWorld(); return world_; }
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as its own child. SetParent relies on that
    // to refuse parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + GetGameObject().Name() + "' under its own child");
        return;
    }
    GetGameObject().Reparent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : GetGameObject().GetScene()->RootTransforms();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : GetGameObject().GetScene()->MutableRootTransforms();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index is clamped against the list without this entry, so it is the final position:
    // moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    Invalidate();
}

// The oversized index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each path part is matched against direct children only, so a deeper object needs its path.
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->GetGameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search below one child does not end the lookup, as a later sibling may have the
        // same name and hold the rest of the path.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace Math {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Euler(const glm::vec3& degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; the rotation is Ry * Rx * Rz.
    const float m12 = m[2][1];
    // In this product the element equals -sin(x). Rounding can push it just past 1, where asin
    // would return NaN, hence the clamp.
    const float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(m12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at plus or minus 90 degrees, y and z turn about the same axis and cannot be told
        // apart, so z stays 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Tiny negative noise would otherwise come out as almost 360, or round to 360 itself. An
        // input of -90 degrees still becomes 270.
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = glm::normalize(forward);
    // The operand order gives the right axis: up (0, 1, 0) crossed with forward (0, 0, 1) is (1,
    // 0, 0).
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right axis.
        x = glm::cross(std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // Up is recomputed at right angles to forward, so the argument is only a hint: forward along
    // (0, 1, 1) with up (0, 1, 0) gives about (0, 0.71, -0.71).
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

} // namespace Math
} // namespace Engine
