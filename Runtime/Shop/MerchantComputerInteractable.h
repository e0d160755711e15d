#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Runtime::UI::Common { class IGameplayNotificationService; }
namespace Runtime::UI::Windows { class IWindow; class IWindowsController; }

namespace Runtime::Shop {

class MerchantShopService;

// The shop computer in the house: opens the merchant window once the shop is open.
class MerchantComputerInteractable final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    static constexpr float NoticeSeconds = 2.5f;

    // The window, its controller and the notices are optional until the windows are bound;
    // without a window the computer refuses use.
    void Construct(MerchantShopService* shop, UI::Windows::IWindow* window, UI::Windows::IWindowsController* windowsController,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   UI::Common::IGameplayNotificationService* notifications);

    void OnInject(Engine::DI::Container& container) override;
    bool TryInteract(Player::Interactor& interactor) override;

private:
    MerchantShopService* shop_ = nullptr;
    UI::Windows::IWindow* window_ = nullptr;
    UI::Windows::IWindowsController* windowsController_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    UI::Common::IGameplayNotificationService* notifications_ = nullptr;
};

} // namespace Runtime::Shop
