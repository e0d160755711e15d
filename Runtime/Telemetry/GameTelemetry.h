#pragma once
#include <string>
#include <vector>

#include "Runtime/Telemetry/TelemetryParameter.h"

namespace Engine { class IApplication; }

namespace Runtime::Telemetry {

class ITelemetrySink;

// Analytics events and crash-report context leave the game here. Without a sink nothing
// happens; a failing sink never reaches the caller (the first failure is reported once
// per process, in debug builds).
class GameTelemetry {
public:
    GameTelemetry() = delete;

    static void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters = {});
    static void Context(const std::string& key, const std::string& value);

    // Not owned: a sink removes itself before it goes away. The application (optional,
    // also not owned) says whether this is a debug build, where failures are reported.
    static void Install(ITelemetrySink* sink, const Engine::IApplication* application = nullptr);
    // Removes only the installed sink.
    static void Remove(const ITelemetrySink* sink);
    static ITelemetrySink* Sink();
    // Earliest load hook: no sink.
    static void Reset();
    // The failure report is once per process; tests start over with this.
    static void ResetFailureReportForTests();
};

} // namespace Runtime::Telemetry
