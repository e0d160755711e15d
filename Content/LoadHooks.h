#pragma once

namespace Engine { class Host; }

namespace Runtime::Audio { struct GameAudioPlatform; }
namespace Runtime::AnalyticsIntegration { struct AdsPlatform; }
namespace Runtime::Telemetry { struct TelemetryPlatform; }

namespace Content {

// The process-wide load hooks of the game. At the earliest stage the static facades
// forget everything (simulation pause, sound, mix, telemetry, consent, the settings
// flush); before the first scene the sound, the adverts and the telemetry boot and phones get their
// frame rate. The boot hooks take what they need from the running host here, so the
// game code never reaches for it.
void RegisterLoadHooks();

// What the sound and the telemetry are handed from a host.
Runtime::Audio::GameAudioPlatform AudioPlatformOf(Engine::Host& host);
Runtime::Telemetry::TelemetryPlatform TelemetryPlatformOf(Engine::Host& host);
// The ads SDK and consent store the app installed, if any.
Runtime::AnalyticsIntegration::AdsPlatform AdsPlatformOf(Engine::Host& host);

} // namespace Content
