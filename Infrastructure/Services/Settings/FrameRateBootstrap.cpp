#include "Infrastructure/Services/Settings/FrameRateBootstrap.h"

#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Render/FrameRate.h"

namespace Infrastructure::Services::Settings {

void FrameRateBootstrap::Apply() {
    if (!Engine::Host::HasCurrent()) return;
    const Engine::IApplication* application = Engine::Host::Current().Find<Engine::IApplication>();
    if (application && application->IsMobilePlatform()) Engine::FrameRate::SetTargetFrameRate(MobileTargetFrameRate);
}

} // namespace Infrastructure::Services::Settings
