#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::Interactable::Readable { class ReadableNote; }

namespace Runtime::GameSignals {

// The player closed a readable note while reading it.
// Published as a shared object; the references it carries may be null.
class ReadableNoteClosedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit ReadableNoteClosedSignal(::Runtime::Interactable::Readable::ReadableNote* note) : note_(note) {}

    ::Runtime::Interactable::Readable::ReadableNote* Note() const { return note_; }

private:
    ::Runtime::Interactable::Readable::ReadableNote* note_;
};

} // namespace Runtime::GameSignals
