#pragma once

namespace Runtime::Processes {

// A timed process an accelerator item can shorten (a growing pot, a bioroot job).
class IProcessAccelerationTarget {
public:
    virtual ~IProcessAccelerationTarget() = default;
    // Whether there is something to accelerate now.
    virtual bool CanAccelerateProcess() const = 0;
    // Advances by that many progression seconds; false (nothing changed) when refused.
    virtual bool TryAdvanceProcess(float progressionSeconds) = 0;
};

} // namespace Runtime::Processes
