/*
 * Sets the target frame rate on mobile platforms; without an application it does nothing, as on
 * any other platform.
 */
#include "Infrastructure/Services/Settings/FrameRateBootstrap.h"

#include "Engine/Platform/IApplication.h"
#include "Engine/Render/FrameRate.h"

namespace Infrastructure::Services::Settings {

void FrameRateBootstrap::Apply(const Engine::IApplication* application) {
    if (application && application->IsMobilePlatform()) Engine::FrameRate::SetTargetFrameRate(MobileTargetFrameRate);
}

} // namespace Infrastructure::Services::Settings
