#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Event.h"

#include "Infrastructure/Services/AsyncOperationQueue/IProgressOperation.h"

namespace Engine { class AsyncOperation; }

namespace Infrastructure::Services::AsyncOperationQueue {

// An engine operation (such as a scene load) seen as a progress operation.
class ProgressOperationFromEngineAsyncOperation final : public IProgressOperation {
public:
    // Argument-null for no operation.
    explicit ProgressOperationFromEngineAsyncOperation(std::shared_ptr<Engine::AsyncOperation> operation);

    float Progress() const override;
    bool IsDone() const override;
    void SubscribeOnReady(std::function<void()> action) override;

private:
    std::shared_ptr<Engine::AsyncOperation> operation_;
    // Waiting actions are dropped with this view of the operation.
    std::vector<Engine::Subscription> ready_;
};

} // namespace Infrastructure::Services::AsyncOperationQueue
