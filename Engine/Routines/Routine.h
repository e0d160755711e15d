#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

// Cancellation shared between a source and the tokens it hands out.
struct CancellationState {
    bool Canceled = false;
    std::vector<std::function<void()>> Callbacks;
    void Cancel();
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancellationState> state) : state_(std::move(state)) {}
    bool IsCancellationRequested() const { return state_ && state_->Canceled; }
    // Throws OperationCanceledError when cancelled.
    void ThrowIfCancellationRequested() const;
    void Register(std::function<void()> callback) const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    const std::shared_ptr<CancellationState>& State() const { return state_; }

private:
    std::shared_ptr<CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<CancellationState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() { state_->Cancel(); }
    bool IsCancellationRequested() const { return state_->Canceled; }

private:
    std::shared_ptr<CancellationState> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, UnscaledSeconds, Until, Child };
    Kind What = Kind::None;
    float Remaining = 0.0f;
    std::function<bool()> Condition;
    CancellationToken Token;
};

// A timed routine written as a C++20 coroutine:
//
//   Engine::Routine Blink() {
//       while (true) { Toggle(); co_await Engine::WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// Awaitables: NextFrame(), WaitSeconds (scaled), WaitSecondsRealtime (unscaled),
// WaitUntil(predicate), WaitWhile(predicate), and another Routine (runs it to its end).
class Routine {
public:
    struct promise_type {
        RoutineWait Wait;
        std::coroutine_handle<promise_type> Child;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another runs it at once and resumes the outer one
    // when it finishes.
    struct ChildAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        bool await_suspend(Handle parent);
        void await_resume();
        ~ChildAwaiter() { if (Child) Child.destroy(); }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace Detail {
struct WaitAwaiter {
    RoutineWait Wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().Wait = Wait; }
    void await_resume() const;
};
} // namespace Detail

inline Detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame}}; }
inline Detail::WaitAwaiter WaitSeconds(float seconds) {
    return {RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds}};
}
inline Detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
    return {RoutineWait{RoutineWait::Kind::UnscaledSeconds, seconds}};
}
inline Detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0f, std::move(condition)}};
}
inline Detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0f, [c = std::move(condition)] { return !c(); }}};
}

// Async-task waits: like the above, but resume at once with OperationCanceledError
// thrown when the token is cancelled.
namespace Async {
Detail::WaitAwaiter NextFrame(CancellationToken token);
Detail::WaitAwaiter Delay(float seconds, CancellationToken token, bool ignoreTimeScale = false);
Detail::WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token);
// Starts a fire-and-forget task: its first step runs at once.
void Run(Routine task);
} // namespace Async

} // namespace Engine
