#pragma once

namespace Runtime::GameOver {

// The window the game-over service opens, by type, when the run ends: the lose window.
class IGameOverWindow {
public:
    virtual ~IGameOverWindow() = default;
};

} // namespace Runtime::GameOver
