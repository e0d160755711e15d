#include "Runtime/Tutorial/DisposableLease.h"

#include <exception>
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
    current_ = acquire();
}

void DisposableLease::Replace(Disposable next) {
    Clear();
    current_ = std::move(next);
}

void DisposableLease::Clear() {
    if (!current_) return;
    current_.Dispose();
    current_ = Disposable();
}

} // namespace Runtime::Tutorial
