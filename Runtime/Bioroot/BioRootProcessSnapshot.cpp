/*
 * Derives a job's progress from its times; without a duration, readiness alone decides 0 or 1.
 */
#include "Runtime/Bioroot/BioRootProcessSnapshot.h"

#include <algorithm>

namespace Runtime::Bioroot {

float BioRootProcessSnapshot::Progress() const {
    if (Duration <= 0.0f) return IsReady ? 1.0f : 0.0f;
    return std::clamp(1.0f - RemainingTime / Duration, 0.0f, 1.0f);
}

} // namespace Runtime::Bioroot
