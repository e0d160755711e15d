#pragma once
#include <string>

namespace Infrastructure::Services::Save {

// Vetoes saving while it is in the middle of something a save must not catch half done.
class ISaveBlocker {
public:
    virtual ~ISaveBlocker() = default;

    virtual bool IsSaveBlocked() const = 0;
    // Why; the empty string when not blocked.
    virtual std::string SaveBlockReason() const = 0;
};

} // namespace Infrastructure::Services::Save
