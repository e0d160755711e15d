#pragma once

namespace Infrastructure::Services::Save {

// Saving at once, for a caller that must know the save is on disk before it goes on (the
// update offer, before an install restarts the app).
class ISaveNow {
public:
    virtual ~ISaveNow() = default;

    // True when the file was written.
    virtual bool TrySaveNow() = 0;
};

} // namespace Infrastructure::Services::Save
