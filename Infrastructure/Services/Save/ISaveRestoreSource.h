#pragma once
#include "Engine/Core/Event.h"

namespace Infrastructure::Services::Save {

// The scene's save coordinator as the features that must wait for a loaded save see it.
class ISaveRestoreSource {
public:
    virtual ~ISaveRestoreSource() = default;

    // A save loaded from a file is still to be restored into the scene: what it restores
    // (the calendar's day, the shop) is not yet what the scene shows.
    virtual bool IsRestorePending() const = 0;
    // Raised once, right after the loaded save has been restored.
    virtual Engine::Event<>& Restored() = 0;
};

} // namespace Infrastructure::Services::Save
