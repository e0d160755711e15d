#pragma once
#include <memory>

#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/AsyncOperationQueue/IProgressOperation.h"

namespace Infrastructure::Services::AsyncOperationQueue { class SimpleProgressOperation; }

namespace Engine::UI {
class CanvasGroup;
class RectTransform;
} // namespace Engine::UI

namespace Runtime::Curtain {

// The loading overlay of the Init scene: fades from opaque to clear over Duration seconds
// of real time and then reports done. A curtain destroyed early still reports done, so
// start-up never waits on it.
class SceneLoadCurtain final : public Engine::Behaviour {
public:
    // Set on the template.
    Engine::UI::CanvasGroup* CurtainCanvas = nullptr;
    Engine::GameObject* ParentObject = nullptr;
    // The loading bar's fill, stretched from the left to the fade's progress; optional.
    Engine::UI::RectTransform* ProgressFill = nullptr;
    float Duration = 3.0f;

    // Starts the fade without waiting for it; the operation is ready when it ends.
    std::shared_ptr<Infrastructure::Services::AsyncOperationQueue::IProgressOperation> Run();
    // True once a fade ran to its end; a curtain destroyed early (the app quitting, the
    // scene going) reports done without having faded.
    bool FadeFinished() const { return fadeFinished_; }

private:
    Engine::Routine Fade(std::shared_ptr<Infrastructure::Services::AsyncOperationQueue::SimpleProgressOperation> operation,
                         Engine::CancellationToken cancellation);
    void SetOpacity(float alpha) const;
    void ShowProgress(float progress) const;
    void Finish(Infrastructure::Services::AsyncOperationQueue::SimpleProgressOperation& operation,
                const Engine::CancellationToken& cancellation);

    bool fadeFinished_ = false;
};

} // namespace Runtime::Curtain
