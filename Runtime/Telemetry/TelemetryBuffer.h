#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Telemetry/TelemetryParameter.h"

namespace Runtime::Telemetry {

class ITelemetrySink;

// Holds events until their destination is ready (the oldest dropped beyond capacity),
// then hands them over in order and passes later ones straight through.
class TelemetryBuffer {
public:
    // At least 1.
    explicit TelemetryBuffer(int capacity);

    void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters);
    // Ignored once disabled or already ready; a null sink is an ArgumentNullError("sink").
    void Ready(std::shared_ptr<ITelemetrySink> sink);
    // Final: nothing is kept or passed on from now on.
    void Disable();

    int Count() const { return static_cast<int>(pending.size()); }
    int Capacity() const { return capacity; }
    bool IsAccepting() const { return accepting; }
    bool IsReady() const { return destination != nullptr; }

private:
    std::deque<std::pair<std::string, std::vector<TelemetryParameter>>> pending;
    int capacity;
    std::shared_ptr<ITelemetrySink> destination;
    bool accepting = true;
};

} // namespace Runtime::Telemetry
