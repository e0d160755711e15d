#pragma once

namespace Engine { class IApplication; }

namespace Infrastructure::Services::Settings {

// Start-up hook: phones run at 60 frames a second; elsewhere nothing changes.
class FrameRateBootstrap {
public:
    static constexpr int MobileTargetFrameRate = 60;

    FrameRateBootstrap() = delete;
    static void Apply(const Engine::IApplication* application);
};

} // namespace Infrastructure::Services::Settings
