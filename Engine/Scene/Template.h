#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class GameObject;
class Scene;
class Transform;

// A template object: a builder that fills a fresh root object with
// components and children. Every copy is built anew, so references between a copy's
// parts are set by the builder. The prototype is one built copy that lives in no
// loaded scene and never wakes; code reads template fields from it.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder);
    ~Template();

    const std::string& Name() const { return name_; }
    GameObject& Prototype() const;
    template <class T> T* PrototypeComponent() const;

    // Builds a copy at the world pose under the parent (a root of the scene when null).
    // beforeActivate runs on the built copy while it is still inactive (injection);
    // then the copy joins the hierarchy and wakes.
    GameObject& Instantiate(Scene& scene, Transform* parent, const glm::vec3& position, const glm::quat& rotation,
                            const std::function<void(GameObject&)>& beforeActivate = {}) const;
    GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
    mutable GameObject* prototype_ = nullptr;
    mutable std::weak_ptr<void> prototypeAlive_;
};

// Templates by name, for config assets that reference them.
class TemplateLibrary {
public:
    const Template& Register(const std::string& name, Template::Builder builder);
    const Template* Find(const std::string& name) const;
    void Clear() { templates_.clear(); }

private:
    std::map<std::string, std::unique_ptr<Template>> templates_;
};

} // namespace Engine

#include "Engine/Scene/GameObject.h"

template <class T>
T* Engine::Template::PrototypeComponent() const {
    return Prototype().GetComponentInChildren<T>(true);
}
