/*
 * Keeps releases in a vector worked as a stack, with empty ones dropped on entry.
 */
#include "Runtime/Tutorial/DisposableBag.h"

#include <exception>
#include <utility>

#include "Engine/Core/Log.h"

namespace Runtime::Tutorial {

DisposableBag::~DisposableBag() {
    // Destructors are noexcept by default, so an exception escaping here would end the program.
    try {
        Clear();
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Releasing tutorial subscriptions");
    }
}

void DisposableBag::Add(Disposable item) {
    if (item) items_.push_back(std::move(item));
}

void DisposableBag::Clear() {
    while (!items_.empty()) {
        items_.back().Dispose();
        items_.pop_back();
    }
}

} // namespace Runtime::Tutorial
