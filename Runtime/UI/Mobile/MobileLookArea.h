#pragma once
#include <glm/vec2.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"

namespace Infrastructure::Services::Inputs {
class IMobileInputCommands;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::UI::Mobile {

// Drag-to-look: one pointer's movement becomes look input, scaled so a drag across the
// same share of the screen turns the view the same on any screen size.
class MobileLookArea final : public Engine::Behaviour,
                             public Engine::UI::IPointerDownHandler,
                             public Engine::UI::IDragHandler,
                             public Engine::UI::IPointerUpHandler,
                             public Engine::UI::IInitializePotentialDragHandler {
public:
    static constexpr float ReferenceShortSide = 1080.0f;

    // Set by the scene builder.
    float sensitivity = 0.08f;

    // Both optional: without the sink the area switches itself off; without locks it is never locked.
    void Construct(Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) override;

    // delta x sensitivity x 1080 / the screen's short side (at least 1).
    static glm::vec2 ScaleLookDelta(glm::vec2 delta, float sensitivity, float width, float height);

    int ActivePointer() const { return activePointer_; }

private:
    bool IsLocked() const;
    void ResetLook();

    Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    int activePointer_ = MobileWorldTapInput::NoPointer;
    glm::vec2 previousPosition_{0.0f};
};

} // namespace Runtime::UI::Mobile
