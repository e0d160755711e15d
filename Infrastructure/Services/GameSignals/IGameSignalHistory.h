#pragma once
#include <chrono>
#include <memory>
#include <typeindex>
#include <vector>

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Infrastructure::Services::GameSignals {

struct GameSignalHistoryEntry {
    // The type the signal was published under.
    std::type_index SignalType = typeid(void);
    std::shared_ptr<const IGameSignal> Signal;
    std::chrono::system_clock::time_point TimeUtc;
};

// What was published lately, oldest first.
class IGameSignalHistory {
public:
    virtual ~IGameSignalHistory() = default;
    virtual std::vector<GameSignalHistoryEntry> Entries() const = 0;
};

} // namespace Infrastructure::Services::GameSignals
