#pragma once
#include <climits>
#include <memory>

#include <glm/vec2.hpp>

#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"

namespace Runtime::UI::Mobile {

class IMobilePointerSource;

// Turns touches (and, on a desktop, the left mouse button) that land on the 3D world into
// press, release and cancel events. One pointer at a time; a touch that begins on UI is
// never tracked. It works at most once a frame, on the first query; flags not consumed
// in their frame are lost.
class MobileWorldTapInput final : public Infrastructure::Services::Inputs::IWorldTapInput,
                                  public Infrastructure::Services::Inputs::IResettableInput {
public:
    static constexpr int NoPointer = INT_MIN;
    static constexpr float DefaultCancelDragThreshold = 0.025f;

    // The container builds it with the default threshold and the engine's pointers.
    using Inject = Engine::DI::Inject<>;
    // The threshold is a share of the screen's short side; negative values become 0.
    explicit MobileWorldTapInput(float cancelDragThreshold = DefaultCancelDragThreshold);
    // The source is required.
    explicit MobileWorldTapInput(std::shared_ptr<IMobilePointerSource> source,
                                 float cancelDragThreshold = DefaultCancelDragThreshold);
    ~MobileWorldTapInput() override;

    bool TryConsumeWorldPress(glm::vec2& screenPosition) override;
    bool TryConsumeWorldRelease(glm::vec2& screenPosition) override;
    bool TryConsumeWorldCancel() override;
    // Drops the tracked pointer and every flag; nothing new is seen before the next frame.
    void ResetInput() override;

    float CancelDragThreshold() const { return cancelDragThreshold_; }
    int ActivePointer() const { return activePointer_; }

private:
    void Tick();
    bool Begin(glm::vec2 position, int pointerId);
    void Move(glm::vec2 position);
    void End(glm::vec2 position);
    void Cancel();
    void TrackFinger();

    std::shared_ptr<IMobilePointerSource> source_;
    float cancelDragThreshold_;
    int lastFrame_ = -1;
    int activePointer_ = NoPointer;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 releasePosition_{0.0f};
    bool hasPress_ = false;
    bool hasRelease_ = false;
    bool hasCancel_ = false;
};

} // namespace Runtime::UI::Mobile
