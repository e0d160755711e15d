#pragma once
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Component.h"

namespace Engine {

// Position, rotation and scale of a game object, relative to its parent. World space is
// left-handed with +X right, +Y up and +Z forward; Euler angles are degrees applied
// z, then x, then y.
class Transform final : public Component {
public:
    Transform();

    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 EulerAngles() const;
    glm::vec3 LocalEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;
    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    Transform* Parent() const { return parent_; }
    Transform& Root();
    // Keeps the world pose unless worldPositionStays is false. A null parent makes it a
    // root of its scene. Refuses (logs) a parent inside its own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by name or by a path of names ("Body/Head"), inactive included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Changes whenever this transform or one of its ancestors moves; physics and
    // rendering compare it to see what moved.
    std::uint64_t WorldVersion() const { return version_; }
    // The newest version handed to any transform; unchanged means nothing moved.
    static std::uint64_t LatestWorldVersion();

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    void Invalidate();
    void UpdateWorld() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    std::uint64_t version_ = 1;
};

namespace Math {
// Rotation from Euler degrees applied z, x, y.
glm::quat Euler(const glm::vec3& degrees);
// Euler degrees (each in [0, 360)) of a rotation.
glm::vec3 ToEuler(const glm::quat& rotation);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
} // namespace Math

} // namespace Engine
