/*
 * Gives a component access to its object's data and reports changes of its enabled flag to the
 * scene manager.
 */
#include "Engine/Scene/Component.h"

#include "Engine/Core/TypeName.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::OnInject(DI::Container&) {}

bool Component::IsActiveAndEnabled() const {
    return gameObject_ && enabled_ && gameObject_->ActiveInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (!CanDisable() || enabled_ == enabled) return;
    // The flag is stored before the checks below, so a change made while the object is inactive or
    // its scene not live is kept, though the manager isn't called for it.
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->GetScene() || !gameObject_->GetScene()->IsLive()) return;
    if (!gameObject_->ActiveInHierarchy()) return;
    auto& manager = gameObject_->GetScene()->Manager();
    if (enabled) {
        manager.Activate(*this);
    } else {
        manager.Deactivate(*this);
    }
}

std::string Component::Describe() const {
    const std::string objectName = gameObject_ ? gameObject_->Name() : std::string("<detached>");
    // Dereferencing makes typeid report the concrete class rather than Component.
    return "'" + objectName + "' (" + ShortTypeName(typeid(*this)) + ")";
}

} // namespace Engine
