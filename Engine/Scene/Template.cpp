/*
 * Runs stored builder functions to produce object trees, either as copies in a scene or as one
 * prototype built on first use in the template scene. A copy is assembled under an inactive
 * holder, posed, handed to the caller's hook and only then moved to its real parent, where it can
 * wake. The library owns templates by name.
 */
#include "Engine/Scene/Template.h"

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Template::Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

Template::~Template() {
    // The token is tested before the pointer is used, because the prototype may have been freed
    // with its scene. Without a current host there is nothing to destroy it through.
    if (prototype_ && !prototypeAlive_.expired() && Host::HasCurrent()) Destroy(*prototype_);
}

GameObject& Template::Prototype() const {
    if (!prototype_ || prototypeAlive_.expired()) {
        Scene& holder = Host::Current().Scenes().TemplateScene();
        GameObject& root = holder.CreateGameObject(name_);
        if (builder_) builder_(root);
        prototype_ = &root;
        prototypeAlive_ = root.AliveToken();
    }
    return *prototype_;
}

GameObject& Template::Instantiate(Scene& scene, Transform* parent, const glm::vec3& position,
                                  const glm::quat& rotation,
                                  const std::function<void(GameObject&)>& beforeActivate) const {
    // Build under an inactive holder so nothing wakes before injection.
    GameObject& holder = scene.CreateGameObject("__spawn__");
    holder.SetActive(false);
    GameObject& root = holder.CreateChild(name_);
    if (builder_) builder_(root);
    // The pose is stored relative to the future parent, since SetParent below keeps local values.
    // With an unrotated, unscaled parent at x = 10, a position at x = 12 becomes local x = 2.
    root.GetTransform().SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    root.GetTransform().SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    if (beforeActivate) beforeActivate(root);
    root.GetTransform().SetParent(parent, false);
    // The copy must have left the holder by now, or it would be destroyed along with it.
    Destroy(holder);
    return root;
}

GameObject& Template::Instantiate(Scene& scene, Transform* parent) const {
    return Instantiate(scene, parent, parent ? parent->Position() : glm::vec3(0.0f),
                       parent ? parent->Rotation() : glm::quat(1, 0, 0, 0));
}

const Template& TemplateLibrary::Register(const std::string& name, Template::Builder builder) {
    auto& slot = templates_[name];
    if (slot) Log::Warning("Template '" + name + "' registered twice; the later one wins");
    // The assignment frees the earlier template, so pointers and references to it end here.
    slot = std::make_unique<Template>(name, std::move(builder));
    return *slot;
}

const Template* TemplateLibrary::Find(const std::string& name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

} // namespace Engine
