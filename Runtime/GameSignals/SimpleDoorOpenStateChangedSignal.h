#pragma once

namespace Runtime::Doors { class SimpleDoor; }

namespace Runtime::GameSignals {

// A simple door opened or closed.
// Published as a shared object; the references it carries may be null.
struct SimpleDoorOpenStateChangedSignal {
    ::Runtime::Doors::SimpleDoor* Door = nullptr;
    bool IsOpen = false;
};

} // namespace Runtime::GameSignals
