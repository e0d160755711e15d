/*
 * Hooks the translations into start-up in two stages: state left from an earlier run is cleared
 * first, then the service is given its engine parts and initialised before the first scene.
 */
#include "Content/LocalizationLoadHooks.h"

#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Resources/IResources.h"
#include "Runtime/Localization/GameLocalization.h"

namespace Content {

void RegisterLocalizationLoadHooks() {
    using Runtime::Localization::GameLocalization;
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "GameLocalization.Reset",
                                   &GameLocalization::Reset);
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::BeforeFirstScene, "GameLocalization.EnsureInitialized",
                                   [](Engine::Host& host) {
        // Configure has to come first, since EnsureInitialized takes no arguments and works from
        // what was handed over here.
        GameLocalization::Configure({host.Find<Engine::IResources>(), host.Find<Engine::IStoredSettings>(),
                                     host.Find<Engine::IApplication>()});
        GameLocalization::EnsureInitialized();
    });
}

} // namespace Content
