#include "Runtime/Curtain/SceneLoadCurtain.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/AsyncOperationQueue/SimpleProgressOperation.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"

namespace Runtime::Curtain {

using Infrastructure::Services::AsyncOperationQueue::IProgressOperation;
using Infrastructure::Services::AsyncOperationQueue::SimpleProgressOperation;

std::shared_ptr<IProgressOperation> SceneLoadCurtain::Run() {
    auto operation = std::make_shared<SimpleProgressOperation>();
    // An async task rather than a routine of this behaviour: a routine would be stopped
    // silently when the object goes, and the operation must still become ready then.
    Engine::Async::Run(Fade(operation, DestroyCancellationToken()));
    return operation;
}

Engine::Routine SceneLoadCurtain::Fade(std::shared_ptr<SimpleProgressOperation> operation,
                                       Engine::CancellationToken cancellation) {
    float elapsed = 0.0f;
    try {
        while (elapsed < Duration) {
            elapsed += Engine::Time::UnscaledDeltaTime();
            const float progress = std::clamp(elapsed / Duration, 0.0f, 1.0f);
            operation->SetProgress(progress);
            SetOpacity(1.0f - progress);
            ShowProgress(progress);
            co_await Engine::Async::NextFrame(cancellation);
        }
    } catch (const Engine::OperationCanceledError&) {
        // The curtain is being destroyed: report done, touch nothing of it.
        operation->SetProgress(1.0f);
        operation->Ready();
        co_return;
    }
    Finish(*operation, cancellation);
}

void SceneLoadCurtain::Finish(SimpleProgressOperation& operation, const Engine::CancellationToken& cancellation) {
    fadeFinished_ = true;
    operation.SetProgress(1.0f);
    operation.Ready();
    // A ready action may have destroyed the curtain.
    if (cancellation.IsCancellationRequested()) return;
    SetOpacity(0.0f);
    ShowProgress(1.0f);
    if (ParentObject) ParentObject->SetActive(false);
}

void SceneLoadCurtain::SetOpacity(float alpha) const {
    if (CurtainCanvas) CurtainCanvas->SetAlpha(alpha);
}

void SceneLoadCurtain::ShowProgress(float progress) const {
    if (ProgressFill) ProgressFill->SetAnchorMax({progress, ProgressFill->AnchorMax().y});
}

} // namespace Runtime::Curtain
