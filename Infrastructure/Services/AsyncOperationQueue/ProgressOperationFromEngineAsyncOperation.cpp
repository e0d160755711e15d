/*
 * Adapts an engine operation to the progress interface by forwarding its state and turning its
 * Completed event into one-off ready actions.
 */
#include "Infrastructure/Services/AsyncOperationQueue/ProgressOperationFromEngineAsyncOperation.h"

#include "Engine/Core/Errors.h"
#include "Engine/Scene/SceneManager.h"

namespace Infrastructure::Services::AsyncOperationQueue {

ProgressOperationFromEngineAsyncOperation::ProgressOperationFromEngineAsyncOperation(
    std::shared_ptr<Engine::AsyncOperation> operation)
    : operation_(std::move(operation)) {
    if (!operation_) throw Engine::ArgumentNullError("operation");
}

float ProgressOperationFromEngineAsyncOperation::Progress() const { return operation_->Progress(); }

bool ProgressOperationFromEngineAsyncOperation::IsDone() const { return operation_->IsDone(); }

void ProgressOperationFromEngineAsyncOperation::SubscribeOnReady(std::function<void()> action) {
    // A finished operation runs the action at once instead of relying on a Completed event that
    // may have passed. An empty action is accepted and ignored.
    if (operation_->IsDone()) {
        if (action) action();
        return;
    }
    // The subscription is stored because the action waits only as long as this object holds it.
    ready_.push_back(operation_->Completed.Add([action = std::move(action)](Engine::AsyncOperation&) {
        if (action) action();
    }));
}

} // namespace Infrastructure::Services::AsyncOperationQueue
