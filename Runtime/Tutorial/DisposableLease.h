#pragma once
#include <functional>

#include "Runtime/Tutorial/Disposable.h"

namespace Runtime::Tutorial {

// Holds at most one lease, so its owner may ask to hold or to give it up any number of
// times without taking a second lease or leaking one.
class DisposableLease {
public:
    DisposableLease() = default;
    ~DisposableLease();
    DisposableLease(const DisposableLease&) = delete;
    DisposableLease& operator=(const DisposableLease&) = delete;

    bool IsActive() const { return static_cast<bool>(current_); }

    // Calls acquire only while nothing is held; a missing function or result leaves it empty.
    void Ensure(const std::function<Disposable()>& acquire);
    void Replace(Disposable next);
    // A release that throws passes to the caller and the failing lease stays held.
    void Clear();
    void Dispose() { Clear(); }

private:
    Disposable current_;
};

} // namespace Runtime::Tutorial
