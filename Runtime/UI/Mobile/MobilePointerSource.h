#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Object.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Runtime/UI/Mobile/IMobilePointerSource.h"

namespace Engine { class IApplication; }
namespace Engine::UI { class PointerEventData; }

namespace Runtime::UI::Mobile {

// The engine's touches and mouse, and the current UI event system's ray cast: UI blocks
// a world tap unless it sits under a WorldTapPassThroughArea.
class MobilePointerSource final : public IMobilePointerSource {
public:
    // Without an application the platform counts as a desktop one.
    explicit MobilePointerSource(const Engine::IApplication* application = nullptr);
    ~MobilePointerSource() override;

    int Frame() const override;
    int TouchCount() const override;
    Engine::Touch GetTouch(int index) const override;
    float ShortScreenSide() const override;
    bool UseMouse() const override;
    glm::vec2 MousePosition() const override;
    bool MouseDown() const override;
    bool MouseUp() const override;
    bool MouseHeld() const override;
    bool IsBlockedByUi(glm::vec2 position, int pointerId) override;

    // A tracked pointer is over: a mouse button (negative id) no longer held, a finger
    // lifted, cancelled or gone from the touches.
    static bool HasEnded(int pointerId);

private:
    const Engine::IApplication* application_;
    std::vector<Engine::UI::RaycastResult> uiHits_;
    // The event system the cached pointer event belongs to.
    Engine::WeakRef<Engine::UI::EventSystem> eventSystem_;
    std::unique_ptr<Engine::UI::PointerEventData> pointerData_;
};

} // namespace Runtime::UI::Mobile
