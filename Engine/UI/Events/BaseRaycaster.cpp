/*
 * Enabled raycasters register with the runtime; disabling and destruction both unregister, and do
 * nothing when Find returns no runtime.
 */
#include "Engine/UI/Events/BaseRaycaster.h"

#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

BaseRaycaster::~BaseRaycaster() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterRaycaster(*this);
}

void BaseRaycaster::OnEnable() { UiRuntime::Current().RegisterRaycaster(*this); }

void BaseRaycaster::OnDisable() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterRaycaster(*this);
}

} // namespace Engine::UI
