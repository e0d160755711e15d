#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"

namespace Infrastructure::Services::Inputs {
class IMobileInputCommands;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::UI::Mobile {

// The jump button (one jump a press) or the run button (runs while held).
class MobileMovementButton final : public Engine::Behaviour,
                                   public Engine::UI::IPointerDownHandler,
                                   public Engine::UI::IPointerUpHandler,
                                   public Engine::UI::IPointerExitHandler {
public:
    // Set by the scene builder: jump when true, run when false.
    bool IsJump = false;

    // Both optional: without the sink the button switches itself off; without locks it is never locked.
    void Construct(Infrastructure::Services::Inputs::IMobileInputCommands* input,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* locks);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;

    int ActivePointer() const { return pointer_; }

private:
    bool IsLocked() const;
    void Release();

    Infrastructure::Services::Inputs::IMobileInputCommands* input_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* locks_ = nullptr;
    int pointer_ = MobileWorldTapInput::NoPointer;
};

} // namespace Runtime::UI::Mobile
