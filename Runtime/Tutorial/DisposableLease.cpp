#include "Runtime/Tutorial/DisposableLease.h"

#include <exception>
#include <memory>
#include <utility>

#include "Engine/Core/Log.h"

namespace Runtime::Tutorial {

DisposableLease::~DisposableLease() {
    try {
        Clear();
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Releasing a tutorial lease");
    }
}

void DisposableLease::Ensure(const std::function<Disposable()>& acquire) {
    if (current_ || !acquire) return;
    Disposable acquired = acquire();
    if (!current_) {
        current_ = std::move(acquired);
        return;
    }
    // Taking a lease re-entered this holder (the lease's change event ran a refresh that
    // ensured it again). Giving either back could release the owner for both (a gate keeps
    // owners, not leases), so both are held and given back together.
    auto first = std::make_shared<Disposable>(std::move(current_));
    auto late = std::make_shared<Disposable>(std::move(acquired));
    current_ = Disposable([first, late] {
        late->Dispose();
        first->Dispose();
    });
}

void DisposableLease::Replace(Disposable next) {
    Clear();
    current_ = std::move(next);
}

void DisposableLease::Clear() {
    if (!current_) return;
    // Emptied before the release runs: its events may refresh this holder again.
    Disposable held = std::move(current_);
    current_ = Disposable();
    try {
        held.Dispose();
    } catch (...) {
        if (!current_) current_ = std::move(held);
        throw;
    }
}

} // namespace Runtime::Tutorial
