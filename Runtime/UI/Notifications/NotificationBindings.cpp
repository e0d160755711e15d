/*
 * Binds the notification interface to a view component in the scene hierarchy once a count has
 * confirmed that the scene holds exactly one.
 */
#include "Runtime/UI/Notifications/NotificationBindings.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/Scene.h"
#include "Runtime/UI/Notifications/GameplayNotificationView.h"

namespace Runtime::UI::Notifications {

void BindGameplayNotifications(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    const Engine::Scene* scene = container.GetScene();
    // A container without a scene counts as zero views, so it takes the same error path, with an
    // empty scene name in the message.
    const std::size_t count = scene ? scene->FindAll<GameplayNotificationView>(true).size() : 0;
    if (count != 1) {
        Engine::Log::Error("[HUD] The scene '" + (scene ? scene->Name() : std::string()) +
                           "' needs exactly one GameplayNotificationView and has " + std::to_string(count) +
                           "; no toasts are shown.");
        return;
    }
    container.Bind<Common::IGameplayNotificationService>().To<GameplayNotificationView>().FromComponentInHierarchy();
}

} // namespace Runtime::UI::Notifications
