/*
 * Wraps a factory whose latest operation answers all queries, so Run must come before OnReady.
 * Until then the signal reads as not done with progress 0.
 */
#include "Infrastructure/Services/AsyncOperationQueue/Signal.h"

#include "Engine/Core/Errors.h"

namespace Infrastructure::Services::AsyncOperationQueue {

std::shared_ptr<IProgressOperation> Signal::Run() {
    // A second run replaces the operation, and progress then restarts from the new one.
    operation_ = action_ ? action_() : nullptr;
    return operation_;
}

bool Signal::IsDone() const { return operation_ && operation_->IsDone(); }

float Signal::GetProgress() const { return operation_ ? operation_->Progress() : 0.0f; }

Signal& Signal::OnReady(std::function<void()> action) {
    if (!operation_) throw Engine::InvalidOperationError("Signal must be run before subscribing to OnReady.");
    operation_->SubscribeOnReady(std::move(action));
    return *this;
}

} // namespace Infrastructure::Services::AsyncOperationQueue
