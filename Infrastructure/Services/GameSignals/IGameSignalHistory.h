#pragma once
#include <chrono>
#include <memory>
#include <typeindex>
#include <vector>


namespace Infrastructure::Services::GameSignals {

struct GameSignalHistoryEntry {
    // The type the signal was published under.
    std::type_index SignalType = typeid(void);
    std::shared_ptr<const void> Signal;
    std::chrono::system_clock::time_point TimeUtc;

    // The record if it was published as T, else null.
    template <class T>
    const T* As() const {
        return SignalType == std::type_index(typeid(T)) ? static_cast<const T*>(Signal.get()) : nullptr;
    }
};

// What was published lately, oldest first.
class IGameSignalHistory {
public:
    virtual ~IGameSignalHistory() = default;
    virtual std::vector<GameSignalHistoryEntry> Entries() const = 0;
};

} // namespace Infrastructure::Services::GameSignals
