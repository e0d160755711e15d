#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::Doors { class SimpleDoor; }

namespace Runtime::GameSignals {

// A simple door opened or closed.
// Published as a shared object; the references it carries may be null.
class SimpleDoorOpenStateChangedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    SimpleDoorOpenStateChangedSignal(::Runtime::Doors::SimpleDoor* door,
        bool isOpen)
        : door_(door), isOpen_(isOpen) {}

    ::Runtime::Doors::SimpleDoor* Door() const { return door_; }
    bool IsOpen() const { return isOpen_; }

private:
    ::Runtime::Doors::SimpleDoor* door_;
    bool isOpen_;
};

} // namespace Runtime::GameSignals
