/*
 * Binds the settings store, applier and service, each as a single instance. The service asks for
 * the other two through its Inject list.
 */
#include "Infrastructure/Services/Settings/SettingsBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Infrastructure/Services/Settings/EngineGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"

namespace Infrastructure::Services::Settings {

void BindGameSettings(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<IGameSettingsStore>().To<PreferencesGameSettingsStore>().AsSingle();
    c.Bind<IGameSettingsApplier>().To<EngineGameSettingsApplier>().AsSingle();
    // Both types are bound together to one service. It is made without waiting for a request
    // because its constructor is what applies the stored settings.
    c.Bind<GameSettingsService, IGameSettingsService>().To<GameSettingsService>().AsSingle().NonLazy();
}

} // namespace Infrastructure::Services::Settings
