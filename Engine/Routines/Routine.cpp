/*
 * Runs coroutines in steps and lets cancellation wake them early. A co_await stores a RoutineWait
 * in the coroutine's promise; the scheduler's Step tests that wait and resumes the coroutine when
 * it is over, recursing into an awaited child first. Start takes over the coroutine frame, and
 * Finish destroys it once the routine ends or is stopped. Code inside a routine may call back into
 * the scheduler, so the Running flag and depth_ hold off destroying frames and deleting entries
 * that are still in use.
 */
#include "Engine/Routines/Routine.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Routines/RoutineScheduler.h"

namespace Engine {

void CancellationState::Cancel() {
    if (Canceled) return;
    // The flag is set before the callbacks run, because a resumed wait checks it to learn that it
    // is over. It also makes a second Cancel do nothing.
    Canceled = true;
    // The list is moved out first, so nothing a callback does can alter the vector being looped
    // over.
    auto callbacks = std::move(Callbacks);
    Callbacks.clear();
    for (auto& callback : callbacks) {
        if (callback) callback();
    }
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledError();
}

void CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return;
    // After cancellation the stored list is no longer run, so a late callback is called right
    // here.
    if (state_->Canceled) {
        callback();
        return;
    }
    state_->Callbacks.push_back(std::move(callback));
}

// Runs the child up to its first real wait. If it finishes without suspending, returning false
// lets the parent carry on in the same step; otherwise the parent is parked on the child, which
// StepHandle then steps through it.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Child.resume();
    if (Child.done()) return false;
    parent.promise().Wait = RoutineWait{RoutineWait::Kind::Child};
    parent.promise().Child = Child;
    return true;
}

// Passes an exception that ended the child on to the parent, at its co_await expression.
void Routine::ChildAwaiter::await_resume() {
    if (Child && Child.promise().Error) {
        auto error = Child.promise().Error;
        Child.promise().Error = nullptr;
        std::rethrow_exception(error);
    }
}

void Detail::WaitAwaiter::await_resume() const {
    // The wait moved into the promise; cancellation is checked by the awaiter's token copy.
    Wait.Token.ThrowIfCancellationRequested();
}

namespace Async {
Detail::WaitAwaiter NextFrame(CancellationToken token) {
    RoutineWait wait{RoutineWait::Kind::NextFrame};
    wait.Token = token;
    Detail::WaitAwaiter awaiter{wait};
    return awaiter;
}

// A delay of zero still suspends until the next step, since the awaiter is never ready in advance.
Detail::WaitAwaiter Delay(float seconds, CancellationToken token, bool ignoreTimeScale) {
    RoutineWait wait{ignoreTimeScale ? RoutineWait::Kind::UnscaledSeconds : RoutineWait::Kind::ScaledSeconds, seconds};
    wait.Token = token;
    return Detail::WaitAwaiter{wait};
}

Detail::WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token) {
    RoutineWait wait{RoutineWait::Kind::Until, 0.0f, std::move(condition)};
    wait.Token = token;
    return Detail::WaitAwaiter{wait};
}

// With no owner, StopAllOwnedBy cannot reach the task; it runs until it ends, its token is
// cancelled or StopAll is called.
void Run(Routine task) { Host::Current().Routines().Start(std::move(task), nullptr); }
} // namespace Async

// --- scheduler ---------------------------------------------------------------------

namespace {

// True when the handle's wait is over this frame (and consumes its share of time).
bool WaitIsOver(Routine::Handle handle, float scaledDelta, float unscaledDelta, bool& childFinished);

// Steps a (possibly nested) routine; returns true when it has finished.
bool StepHandle(Routine::Handle handle, float scaledDelta, float unscaledDelta) {
    bool childFinished = false;
    if (!WaitIsOver(handle, scaledDelta, unscaledDelta, childFinished)) return false;
    auto& promise = handle.promise();
    // The old wait is cleared before resuming, because the next co_await writes a new one into the
    // same promise during resume().
    promise.Child = {};
    promise.Wait = RoutineWait{};
    handle.resume();
    return handle.done();
}

bool WaitIsOver(Routine::Handle handle, float scaledDelta, float unscaledDelta, bool& childFinished) {
    auto& wait = handle.promise().Wait;
    if (wait.Token.IsCancellationRequested()) return true;
    switch (wait.What) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::ScaledSeconds:
        // Time left is counted down per step: a 0.5 second wait with steps of 0.2 goes to 0.3,
        // 0.1, then below zero, and resumes on the third step. The overshoot is not credited to
        // the next wait.
        wait.Remaining -= scaledDelta;
        return wait.Remaining <= 0.0f;
    case RoutineWait::Kind::UnscaledSeconds:
        wait.Remaining -= unscaledDelta;
        return wait.Remaining <= 0.0f;
    case RoutineWait::Kind::Until:
        // An empty condition counts as met, so the routine is not left waiting forever.
        return !wait.Condition || wait.Condition();
    case RoutineWait::Kind::Child: {
        auto child = handle.promise().Child;
        if (!child || child.done()) return true;
        // When the child finishes here, the parent resumes within the same step instead of losing
        // a frame.
        childFinished = StepHandle(child, scaledDelta, unscaledDelta);
        return childFinished;
    }
    }
    return true;
}

std::string OwnerText(const Behaviour* owner, RoutineScheduler::OwnerDescriber describe) {
    if (!owner) return "Async task";
    return "Routine of " + (describe ? describe(*owner) : std::string("a behaviour"));
}

} // namespace

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() { StopAll(); Compact(); }

// An empty routine gives a handle with Id 0, which no entry has because ids begin at 1. A routine
// that finishes in its first step still gets its id back, and IsRunning then reports false for it.
RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, OwnerDescriber describeOwner) {
    if (!routine.Valid()) return {};
    auto* entry = new Entry{nextId_++, routine.Release(), owner, describeOwner};
    // Listed before its first step, so code in that step can already find it by id or owner to
    // stop it.
    entries_.push_back(entry);
    const RoutineHandle handle{entry->Id};
    Advance(*entry, 0.0f, 0.0f, true);
    return IsRunning(handle) ? handle : RoutineHandle{entry->Id};
}

bool RoutineScheduler::Advance(Entry& entry, float scaledDelta, float unscaledDelta, bool firstStep) {
    if (entry.Stopped || !entry.Handle) return false;
    entry.Running = true;
    ++depth_;
    bool finished = false;
    if (firstStep) {
        entry.Handle.resume();
        finished = entry.Handle.done();
    } else {
        finished = StepHandle(entry.Handle, scaledDelta, unscaledDelta);
    }
    --depth_;
    entry.Running = false;
    auto& promise = entry.Handle.promise();
    // The error lives in the coroutine frame, so it has to be handled before Finish destroys that
    // frame.
    if (promise.Error) {
        try {
            std::rethrow_exception(promise.Error);
        } catch (const OperationCanceledError&) {
            // A cancelled task ends quietly.
        } catch (const std::exception& error) {
            Log::Exception(error, OwnerText(entry.Owner, entry.DescribeOwner));
        } catch (...) {
            Log::ExceptionMessage("unknown exception", OwnerText(entry.Owner, entry.DescribeOwner));
        }
        promise.Error = nullptr;
        finished = true;
    }
    // Stopped may have been set by the routine itself during the resume above; its frame is
    // suspended again by now and can be destroyed.
    if (finished || entry.Stopped) {
        Finish(entry);
        return false;
    }
    // Resume at once when a token this routine waits on is cancelled.
    const auto& token = promise.Wait.Token;
    if (token.CanBeCanceled() && !token.IsCancellationRequested()) {
        const std::uint64_t id = entry.Id;
        // The callback looks the entry up by id because the entry may have been deleted by the
        // time the token is cancelled. Zero deltas suffice, as a cancelled token ends the wait
        // whatever time remains. It returns straight after Advance, since the resumed routine may
        // have added entries and invalidated the loop's iterators.
        token.Register([this, id] {
            for (Entry* e : entries_) {
                if (e->Id == id && !e->Running && !e->Stopped) {
                    Advance(*e, 0.0f, 0.0f, false);
                    return;
                }
            }
        });
    }
    return true;
}

// Destroying the outer frame also destroys a child it is awaiting, through the ChildAwaiter held
// in that frame.
void RoutineScheduler::Finish(Entry& entry) {
    entry.Stopped = true;
    if (entry.Handle && !entry.Running) {
        entry.Handle.destroy();
        entry.Handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry* entry : entries_) {
        if (entry->Id == handle.Id) {
            // A routine stopping itself is only marked here, because its frame is executing;
            // Advance finishes it when control comes back.
            entry->Stopped = true;
            if (!entry->Running) Finish(*entry);
        }
    }
}

void RoutineScheduler::StopAllOwnedBy(const Behaviour* owner) {
    // Without this check, null would match the ownerless async tasks and stop them all.
    if (!owner) return;
    for (Entry* entry : entries_) {
        if (entry->Owner == owner && !entry->Stopped) {
            entry->Stopped = true;
            if (!entry->Running) Finish(*entry);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (Entry* entry : entries_) {
        entry->Stopped = true;
        if (!entry->Running) Finish(*entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry* e) { return e->Id == handle.Id && !e->Stopped; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry* e) { return !e->Stopped; }));
}

void RoutineScheduler::Step(float scaledDelta, float unscaledDelta) {
    // Routines started during this step wait for the next frame.
    const std::size_t count = entries_.size();
    // Indexing is used because a routine may start others, and the push_back can reallocate the
    // vector.
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry* entry = entries_[i];
        if (!entry->Stopped && !entry->Running) Advance(*entry, scaledDelta, unscaledDelta, false);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // While any Advance is on the call stack it still holds a reference to its entry, so deletion
    // waits for a later call.
    if (depth_ > 0) return;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry* e) {
        if (!e->Stopped || e->Running) return false;
        if (e->Handle) e->Handle.destroy();
        delete e;
        return true;
    });
    entries_.erase(it, entries_.end());
}

} // namespace Engine
