/*
 * Hands the host two start-up functions, each with a stage and a label; nothing runs here.
 */
#include "Infrastructure/Services/Settings/SettingsLoadHooks.h"

#include "Engine/Host.h"
#include "Infrastructure/Services/Settings/FrameRateBootstrap.h"
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"

namespace Infrastructure::Services::Settings {

void RegisterSettingsLoadHooks() {
    // The flusher's state is static, so it would otherwise carry over into a new start within the
    // same process.
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "PreferencesFlusher.Reset",
                                   &PreferencesFlusher::Reset);
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::BeforeFirstScene, "FrameRateBootstrap.Apply",
                                   &FrameRateBootstrap::Apply);
}

} // namespace Infrastructure::Services::Settings
