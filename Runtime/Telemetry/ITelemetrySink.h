#pragma once
#include <string>
#include <vector>

#include "Runtime/Telemetry/TelemetryParameter.h"

namespace Runtime::Telemetry {

// Where analytics events and crash-report context go.
class ITelemetrySink {
public:
    virtual ~ITelemetrySink() = default;
    virtual void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) = 0;
    virtual void Context(const std::string& key, const std::string& value) = 0;
};

} // namespace Runtime::Telemetry
