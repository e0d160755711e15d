/*
 * Forwards events and context values to the one installed sink. Track and Context look the sink up
 * on each call and run it inside Guarded, which turns an exception from it into at most one
 * warning. The state is process-wide and takes no lock.
 */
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

void ReportFailure(const std::string& what, const std::string& failure) {
    // Without an application the build counts as not debug, and the failure goes unreported
    // without using up the single report.
    if (!IsDebugBuild() || State().reportedFailure) return;
    // Set before logging, so a log that throws is not tried again on the next failure.
    State().reportedFailure = true;
    Engine::Log::Warning("[Telemetry] " + what + " failed: " + failure);
}

// Runs a sink call; nothing it throws, standard error or not, reaches the caller.
template <class Call>
void Guarded(const std::string& what, Call call) {
    // Two levels are needed because an exception thrown inside a handler is not caught by the
    // handlers beside it.
    try {
        try {
            call();
        } catch (const std::exception& error) {
            ReportFailure(what, Engine::ShortTypeName(typeid(error)) + ": " + error.what());
        } catch (...) {
            ReportFailure(what, "an exception that is not a standard error");
        }
    } catch (...) {
        // Reporting failed too (no memory for the text, a broken log): stay silent.
    }
}

} // namespace

void GameTelemetry::Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) {
    ITelemetrySink* sink = State().sink;
    if (!sink) return;
    Guarded("Track " + name, [&] { sink->Track(name, parameters); });
}

void GameTelemetry::Context(const std::string& key, const std::string& value) {
    ITelemetrySink* sink = State().sink;
    if (!sink) return;
    Guarded("Context " + key, [&] { sink->Context(key, value); });
}

void GameTelemetry::Install(ITelemetrySink* sink, const Engine::IApplication* application) {
    State().sink = sink;
    State().application = application;
}

void GameTelemetry::Remove(const ITelemetrySink* sink) {
    // If another sink has been installed since, the late removal of the old one leaves it in
    // place.
    if (!sink || State().sink != sink) return;
    State().sink = nullptr;
    State().application = nullptr;
}

ITelemetrySink* GameTelemetry::Sink() { return State().sink; }

// Keeps reportedFailure, so the limit of one report holds across resets.
void GameTelemetry::Reset() {
    State().sink = nullptr;
    State().application = nullptr;
}

void GameTelemetry::ResetFailureReportForTests() { State().reportedFailure = false; }

} // namespace Runtime::Telemetry
