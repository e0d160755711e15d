#pragma once

namespace Infrastructure::Services::GameSignals {

// Marker of a signal record: one game-wide fact published on the signal bus.
class IGameSignal {
public:
    virtual ~IGameSignal() = default;
};

} // namespace Infrastructure::Services::GameSignals
