#pragma once
#include <string>
#include <vector>

#include "Engine/Scene/Object.h"

namespace Engine {

class GameObject;
class Transform;
namespace DI { class Container; }

// A part of a game object. Engine components (colliders, renderers, lights...) and the
// game's behaviours derive from it. The life-cycle hooks are called by the engine; see
// Behaviour for the full order.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Engine components and behaviours can be switched off; a transform cannot.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lookups on the object; a file that calls them includes GameObject.h (without it they
    // do not compile, as the object's type is only looked at where they are used).
    template <class T> T* GetComponent() const { return Owner<T>().template GetComponent<T>(); }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        return Owner<T>().template GetComponentInParent<T>(includeInactive);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return Owner<T>().template GetComponentInChildren<T>(includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return Owner<T>().template GetComponentsInChildren<T>(includeInactive);
    }

    // Injection runs once, before Awake, for components of scene objects and of template
    // copies made through the container: first the component's Construct (see
    // Engine/DI/Construct.h), then this hook, for the rare component that needs the
    // container itself.
    virtual void OnInject(DI::Container& container);

    // Life cycle (see Behaviour for the order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool HasAwoken() const { return awoken_; }
    bool IsEnableNotified() const { return enableNotified_; }

    // A readable "'Object' (Type)" for log lines.
    std::string Describe() const;

protected:
    virtual bool CanDisable() const { return true; }

private:
    // The owner under a template parameter, so GameObject need only be complete where a
    // lookup is used.
    template <class T, class G = GameObject> G& Owner() const { return *static_cast<G*>(gameObject_); }

    friend class GameObject;
    friend class SceneManager;
    friend class DI::Container;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool destroyNotified_ = false;
    bool injected_ = false;
    // Set by AddComponent from the concrete type's Construct.
    void (*construct_)(DI::Container&, Component&) = nullptr;
};

} // namespace Engine
