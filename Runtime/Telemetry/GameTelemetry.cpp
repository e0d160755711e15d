#include "Runtime/Telemetry/GameTelemetry.h"

#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Platform/IApplication.h"
#include "Runtime/Telemetry/ITelemetrySink.h"

namespace Runtime::Telemetry {
namespace {

struct FacadeState {
    ITelemetrySink* sink = nullptr;
    const Engine::IApplication* application = nullptr;
    bool reportedFailure = false;
};

FacadeState& State() {
    static FacadeState state;
    return state;
}

bool IsDebugBuild() {
    const Engine::IApplication* application = State().application;
    return application && application->IsDebugBuild();
}

void ReportFailure(const std::string& what, const std::exception& error) {
    if (!IsDebugBuild() || State().reportedFailure) return;
    State().reportedFailure = true;
    Engine::Log::Warning("[Telemetry] " + what + " failed: " + Engine::ShortTypeName(typeid(error)) + ": " +
                         error.what());
}

} // namespace

void GameTelemetry::Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) {
    ITelemetrySink* sink = State().sink;
    if (!sink) return;
    try {
        sink->Track(name, parameters);
    } catch (const std::exception& error) {
        ReportFailure("Track " + name, error);
    }
}

void GameTelemetry::Context(const std::string& key, const std::string& value) {
    ITelemetrySink* sink = State().sink;
    if (!sink) return;
    try {
        sink->Context(key, value);
    } catch (const std::exception& error) {
        ReportFailure("Context " + key, error);
    }
}

void GameTelemetry::Install(ITelemetrySink* sink, const Engine::IApplication* application) {
    State().sink = sink;
    State().application = application;
}

void GameTelemetry::Remove(const ITelemetrySink* sink) {
    if (!sink || State().sink != sink) return;
    State().sink = nullptr;
    State().application = nullptr;
}

ITelemetrySink* GameTelemetry::Sink() { return State().sink; }

void GameTelemetry::Reset() {
    State().sink = nullptr;
    State().application = nullptr;
}

void GameTelemetry::ResetFailureReportForTests() { State().reportedFailure = false; }

} // namespace Runtime::Telemetry
