/*
 * Queues events until a sink arrives, then forwards them. Two fields decide what Track does:
 * accepting off drops the event, a destination receives it, and otherwise it is queued.
 */
#include "Runtime/Telemetry/TelemetryBuffer.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Runtime/Telemetry/ITelemetrySink.h"

namespace Runtime::Telemetry {

TelemetryBuffer::TelemetryBuffer(int maxEvents) : capacity(std::max(maxEvents, 1)) {}

void TelemetryBuffer::Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) {
    if (!accepting) return;
    if (destination) {
        destination->Track(name, parameters);
        return;
    }
    while (static_cast<int>(pending.size()) >= capacity) pending.pop_front();
    // With capacity 64, the 65th event has just pushed out the first.
    pending.emplace_back(name, parameters);
}

void TelemetryBuffer::Ready(std::shared_ptr<ITelemetrySink> sink) {
    if (!accepting || destination) return;
    if (!sink) throw Engine::ArgumentNullError("sink");
    destination = std::move(sink);
    while (!pending.empty()) {
        auto next = std::move(pending.front());
        // Removed before it is sent, so an event whose delivery throws no longer counts as
        // pending.
        pending.pop_front();
        destination->Track(next.first, next.second);
    }
}

void TelemetryBuffer::Disable() {
    destination.reset();
    accepting = false;
    pending.clear();
}

} // namespace Runtime::Telemetry
