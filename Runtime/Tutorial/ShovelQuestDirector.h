#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Runtime/Shop/ITraderGiftQuest.h"

namespace Engine::UI { class Button; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct RunStateSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Quests { class QuestController; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Shop { class MerchantVisitController; enum class MerchantVisitState; }
namespace Runtime::UI::Common { class IGameplayNotificationService; }
namespace Runtime::UI::Windows { class IWindow; class IWindowsController; }

namespace Runtime::Tutorial {

// The shovel gift: after the fifth wave the truck brings a garden shovel, the player takes
// it from the trader, and the shovel's introduction is shown over the HUD until read.
// Its progress lives in the save's run-state flags.
class ShovelQuestDirector final : public Engine::Behaviour, public Shop::ITraderGiftQuest {
public:
    static constexpr float ToastSeconds = 2.5f;

    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> CollectStep;
    std::shared_ptr<const Config::Inventory::Item::ShovelItemConfig> Shovel;
    // The shovel's introduction, opened through the windows controller.
    UI::Windows::IWindow* Intro = nullptr;
    // Optional; kept hidden, the trader window hands the gift over.
    Engine::UI::Button* GiftButton = nullptr;
    std::shared_ptr<const Config::Shop::MerchantCatalogConfig> TraderCatalog;
    std::shared_ptr<const Config::Shop::MerchantProductConfig> ShovelProduct;
    Shop::MerchantVisitController* Visit = nullptr;

    ShovelQuestDirector();
    ~ShovelQuestDirector() override;

    void Construct(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::Save::ISaveRequestService* checkpoints,
                   Infrastructure::Services::Quests::QuestController* quests, Inventory::Inventory* inventory,
                   UI::Windows::IWindowsController* windows, UI::Common::IGameplayNotificationService* notifications,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signals);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The save's run-state record; none without save data.
    Infrastructure::Services::PlayerSaves::RunStateSaveData* State() const;
    // False when a scene reference was missing at start: the quest then does nothing.
    bool IsOperational() const { return operational_; }

    bool CanClaim() const override;
    bool IsClaimed() const override;
    const Config::Shop::MerchantProductConfig* GiftProduct() const override { return ShovelProduct.get(); }
    std::string GiftDescription() const override;
    std::string ClaimedMessage() const override;
    Shop::MerchantShopService* GetTraderShop(Shop::MerchantShopService& normalShop) override;
    void Claim() override;
    void OnTraderClosed() override;

private:
    bool CheckReferences();
    void Unlock();
    void OnDelivered();
    void Refresh();
    void OnVisitStateChanged(Shop::MerchantVisitState state);
    bool IsHudCurrent();
    void Checkpoint();
    void Toast(const std::string& text);

    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* checkpoints_ = nullptr;
    Infrastructure::Services::Quests::QuestController* quests_ = nullptr;
    Inventory::Inventory* inventory_ = nullptr;
    UI::Windows::IWindowsController* windows_ = nullptr;
    UI::Common::IGameplayNotificationService* notifications_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signals_ = nullptr;

    Engine::Subscription waveCompleted_;
    Engine::Subscription visitChanged_;
    std::unique_ptr<Shop::MerchantShopService> traderShop_;
    bool visitRequested_ = false;
    bool operational_ = false;
    // The last window class asked about and whether it was the HUD's.
    const std::type_info* lastWindowClass_ = nullptr;
    bool lastWindowWasHud_ = false;
};

} // namespace Runtime::Tutorial
