#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Runtime::UI::Common { class IGameplayNotificationService; }

namespace Runtime::Shop {

class IMerchantShopWindow;
class MerchantShopService;

// The shop computer in the house: opens the merchant window once the shop is open.
class MerchantComputerInteractable final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    static constexpr float NoticeSeconds = 2.5f;

    // Each optional: a scene without the merchant window (or its controller) refuses use.
    void Construct(MerchantShopService* shop, IMerchantShopWindow* window,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   UI::Common::IGameplayNotificationService* notifications);

    bool TryInteract(Player::Interactor& interactor) override;

private:
    MerchantShopService* shop_ = nullptr;
    IMerchantShopWindow* window_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    UI::Common::IGameplayNotificationService* notifications_ = nullptr;
};

} // namespace Runtime::Shop
