#pragma once

namespace Infrastructure::Services::Save {

// Regular: frequent small changes, written at most once per autosave interval.
// Checkpoint: notable progress. Immediate: changes that must not be lost.
// The save coordinator writes Checkpoint and Immediate requests at its next tick.
enum class SaveRequestKind {
    Regular = 0,
    Checkpoint = 1,
    Immediate = 2,
};

} // namespace Infrastructure::Services::Save
