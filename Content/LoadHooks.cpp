/*
 * Collects the start-up hooks of the game's global services and hands each the engine parts it
 * needs. Registration runs none of them: the host calls them later, the ResetStatics group first
 * and the BeforeFirstScene group after it. Each boot hook receives the host, looks up its engine
 * services there and passes them on, three of them through a platform struct built by the helpers
 * at the top. Within the boot group the order of registration matters, because the adverts must be
 * set up before telemetry starts.
 */
#include "Content/LoadHooks.h"

#include "Engine/Ads/AdsSdk.h"
#include "Engine/Ads/ITcfConsentStore.h"
#include "Engine/Analytics/AnalyticsSdk.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/Settings/EngineGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/FrameRateBootstrap.h"
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioMix.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"

namespace Content {

// The braces fill the struct by position, so the values must stay in the order of its fields.
Runtime::Audio::GameAudioPlatform AudioPlatformOf(Engine::Host& host) {
    return {&host.Scenes(), host.Find<Engine::IApplication>(), host.Find<Engine::IRandomValueSource>(),
            Engine::AudioSystem::Find(host)};
}

// The analytics SDK goes in as a function, so it is looked up when telemetry asks for it and not
// while this struct is built. That function holds the host by reference and must not be called
// once the host is gone. The ads SDK is only reported as present or absent.
Runtime::Telemetry::TelemetryPlatform TelemetryPlatformOf(Engine::Host& host) {
    return {&host.Scenes(), host.Find<Engine::IApplication>(),
            [&host] { return &Engine::Analytics::AnalyticsSdk::Of(host); }, Engine::Ads::AdsSdk::Find(host) != nullptr};
}

// The third field starts out null and is replaced only if the host has an ads SDK, so an empty Sdk
// function means there is none.
Runtime::AnalyticsIntegration::AdsPlatform AdsPlatformOf(Engine::Host& host) {
    Runtime::AnalyticsIntegration::AdsPlatform platform{&host.Scenes(), host.Find<Engine::IApplication>(), nullptr,
                                                        host.Find<Engine::Ads::ITcfConsentStore>()};
    // The lookup happens once, here; the function keeps the pointer found and returns the same one
    // on each call.
    if (Engine::Ads::IAdsSdk* sdk = Engine::Ads::AdsSdk::Find(host)) platform.Sdk = [sdk] { return sdk; };
    return platform;
}

void RegisterLoadHooks() {
    using Engine::Host;
    using Engine::LoadHookStage;
    namespace Audio = Runtime::Audio;
    namespace Telemetry = Runtime::Telemetry;
    namespace Settings = Infrastructure::Services::Settings;

    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "SimulationPause.Reset", &Runtime::Environment::SimulationPause::Reset);
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "AdsRuntime.ResetStatics",
                           &Runtime::AnalyticsIntegration::AdsRuntime::ResetStatics);
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "GameAudio.Reset", &Audio::GameAudio::Reset);
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "GameAudioMix.Reset", &Audio::GameAudioMix::Reset);
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "GameTelemetry.Reset", &Telemetry::GameTelemetry::Reset);
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "AnalyticsRuntime.ResetConsentStatics",
                           &Telemetry::AnalyticsRuntime::ResetConsentStatics);
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "PreferencesFlusher.Reset", &Settings::PreferencesFlusher::Reset);
    // This one records a value instead of clearing state, and at this stage it does so before the
    // boot hooks below can run.
    Host::RegisterLoadHook(LoadHookStage::ResetStatics, "EngineGameSettingsApplier.RecordStartupQualityLevel",
                           &Settings::EngineGameSettingsApplier::RecordStartupQualityLevel);

    Host::RegisterLoadHook(LoadHookStage::BeforeFirstScene, "GameAudio.Boot", [](Host& host) {
        Audio::GameAudio::Boot(host.Find<Engine::IResources>(), host.Find<Engine::AssetTypeRegistry>(),
                               AudioPlatformOf(host));
    });
    // Before telemetry, so the wait for an explicit consent answer is known when it starts.
    Host::RegisterLoadHook(LoadHookStage::BeforeFirstScene, "AdsRuntime.Bootstrap", [](Host& host) {
        Runtime::AnalyticsIntegration::AdsRuntime::Bootstrap(host.Find<Engine::IResources>(),
                                                             host.Find<Engine::AssetTypeRegistry>(), AdsPlatformOf(host));
    });
    Host::RegisterLoadHook(LoadHookStage::BeforeFirstScene, "AnalyticsRuntime.Bootstrap", [](Host& host) {
        Telemetry::AnalyticsRuntime::Bootstrap(host.Find<Engine::IResources>(), host.Find<Engine::AssetTypeRegistry>(),
                                               TelemetryPlatformOf(host));
    });
    Host::RegisterLoadHook(LoadHookStage::BeforeFirstScene, "FrameRateBootstrap.Apply", [](Host& host) {
        Settings::FrameRateBootstrap::Apply(host.Find<Engine::IApplication>());
    });
}

} // namespace Content
