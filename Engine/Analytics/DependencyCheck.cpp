/*
 * Tells whether a dependency check has ended by comparing the clock on each query, with no timer
 * or callback; Complete or Fail can end it sooner.
 */
#include "Engine/Analytics/DependencyCheck.h"

#include "Engine/Core/Errors.h"
#include "Engine/Time/Time.h"

namespace Engine::Analytics {

DependencyCheck::DependencyCheck(DependencyStatus status, std::optional<double> dueAt)
    : status_(status), dueAt_(dueAt) {}

bool DependencyCheck::IsDone() const { return finished_ || (dueAt_ && Time::UnscaledTime() >= *dueAt_); }

DependencyStatus DependencyCheck::Result() const {
    if (!IsDone()) throw InvalidOperationError("The dependency check has not finished yet");
    // A failure set by Fail wins over the status, which then still holds its constructor value.
    if (error_) std::rethrow_exception(error_);
    return status_;
}

void DependencyCheck::Complete(DependencyStatus status) {
    if (finished_) return;
    status_ = status;
    finished_ = true;
}

void DependencyCheck::Fail(std::exception_ptr error) {
    if (finished_) return;
    error_ = std::move(error);
    finished_ = true;
}

} // namespace Engine::Analytics
