#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::UI::Notifications {

// The scene's one toast as IGameplayNotificationService, inactive objects included. A scene
// with none or several logs the count and binds nothing: the notices are then dropped.
void BindGameplayNotifications(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::UI::Notifications
