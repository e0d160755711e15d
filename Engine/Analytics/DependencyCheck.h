#pragma once
#include <exception>
#include <optional>

#include "Engine/Analytics/AnalyticsTypes.h"

namespace Engine::Analytics {

// The SDK's asynchronous dependency check. It ends at a moment of the engine's unscaled
// time (or never, until Complete or Fail), so a caller waits on it frame by frame on the
// main thread.
class DependencyCheck {
public:
    // Ends on its own with the status once the engine's unscaled time reaches dueAt;
    // without dueAt it waits for Complete or Fail.
    DependencyCheck(DependencyStatus status, std::optional<double> dueAt);

    bool IsDone() const;
    // The status of a finished check; rethrows the failure of a check that failed.
    // Throws InvalidOperationError while it runs.
    DependencyStatus Result() const;

    // The first Complete or Fail decides the result, even before the due time.
    void Complete(DependencyStatus status);
    void Fail(std::exception_ptr error);

private:
    DependencyStatus status_;
    std::optional<double> dueAt_;
    bool finished_ = false;
    std::exception_ptr error_;
};

} // namespace Engine::Analytics
