#pragma once

namespace Runtime::Interactable::Readable { class ReadableNote; }

namespace Runtime::GameSignals {

// The player closed a readable note while reading it.
// Published as a shared object; the references it carries may be null.
struct ReadableNoteClosedSignal {
    ::Runtime::Interactable::Readable::ReadableNote* Note = nullptr;
};

} // namespace Runtime::GameSignals
