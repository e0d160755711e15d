/*
 * Checks the boot of the analytics runtime through the engine's load hooks. One test leaves stale
 * static state behind on an Android host with a local analytics SDK, runs the hooks, and then
 * reads the runtime, the sink and the SDK's recorded consent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Analytics/AnalyticsSdk.h"
#include "Engine/Analytics/LocalAnalyticsSdk.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Scene/GameObject.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/Telemetry/TelemetryLoadHooks.h"

namespace {

using namespace Runtime::Telemetry;

struct NullSink final : ITelemetrySink {
    void Track(const std::string&, const std::vector<TelemetryParameter>&) override {}
    void Context(const std::string&, const std::string&) override {}
};

TEST(TelemetryLoadHooks, ResetTheFacadeThenBootTheRuntimeFromTheShippedConfigOnAndroid) {
    // The hooks are reached through static calls before a host exists, so they are reset here and
    // again at the end to keep one test's hooks out of the next.
    Engine::Host::ResetLoadHooksForTests();
    Engine::Host host;
    host.Get<Engine::Application>().SetIsAndroid(true);
    auto sdk = std::make_shared<Engine::Analytics::LocalAnalyticsSdk>();
    Engine::Analytics::AnalyticsSdk::Install(host, sdk);
    NullSink stale;
    GameTelemetry::Install(&stale);
    AnalyticsRuntime::ExpectAnalyticsConsent();

    RegisterTelemetryLoadHooks();
    Engine::Host::RunLoadHooks();
    AnalyticsRuntime* runtime = AnalyticsRuntime::Instance();
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(GameTelemetry::Sink(), runtime) << "the stale sink was reset before the boot";
    EXPECT_EQ(runtime->GetGameObject().Name(), AnalyticsRuntime::ObjectName);
    // The ready status and the consent are read only after five frames, because the boot need not
    // finish inside RunLoadHooks.
    for (int i = 0; i < 5; ++i) host.Step(1.0f / 60.0f);
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::ReadyStatus) << "the shipped config enables collection";
    EXPECT_EQ(sdk->Consent().at(Engine::Analytics::ConsentType::AnalyticsStorage),
              Engine::Analytics::ConsentStatus::Granted)
        << "the consent expectation from before the reset is gone";

    Engine::Host::ResetLoadHooksForTests();
    // The facade and the consent flags are static and outlive this host.
    GameTelemetry::Reset();
    AnalyticsRuntime::ResetConsentStatics();
}

} // namespace
