#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantScheduleConfig.h"
#include "Engine/Core/Event.h"
#include "Runtime/Shop/MerchantOrderBook.h"
#include "Runtime/Shop/MerchantStockLedger.h"

namespace Engine { class IRandomValueSource; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Enemy::Spawning { class IWaveGameCalendar; }
namespace Runtime::Inventory { class IInventoryTransactionStore; }

namespace Runtime::Shop {

class IMerchantTradePolicy;
class MerchantDeliveryChest;
class UniformMerchantRandomValueProvider;
class WalletService;

enum class MerchantOrderState { InTransit = 0, Delivered = 1 };
enum class MerchantDeliveryResult { NoOrder = 0, Delivered = 1 };
enum class MerchantTransactionFailure {
    None = 0,
    InvalidAmount = 1,
    ItemUnavailable = 2,
    OutOfStock = 3,
    NotEnoughCoins = 4,
    InventoryFull = 5,
    NotEnoughItems = 6,
    PurchaseRestricted = 7,
    SaleRestricted = 8,
};

// One row of the order list.
struct MerchantOrderEntry {
    const Config::Inventory::Item::InventoryItemConfig* Item = nullptr;
    int Amount = 0;
    MerchantOrderState State = MerchantOrderState::InTransit;
    int ScheduledDay = 0;
    float DeliveryHour = 0.0f;
    bool ImmediateDelivery = false;
};

// The merchant's online shop: the day's stock, the next morning's order and every
// purchase and sale. A purchase or sale either completes or changes nothing. A visit shop
// (a trader's own catalogue) hands every purchase over at once and is never saved.
class MerchantShopService {
public:
    MerchantShopService(const Config::Shop::MerchantCatalogConfig* catalog, Inventory::IInventoryTransactionStore* inventory,
                        WalletService* wallet, Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                        IMerchantTradePolicy* tradePolicy, Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                        MerchantAssortmentRoller* assortmentRoller, const Enemy::Spawning::IWaveGameCalendar* calendar,
                        const Config::Shop::MerchantScheduleConfig* schedule, MerchantDeliveryChest* deliveryChest,
                        Engine::IRandomValueSource* random);
    ~MerchantShopService();
    MerchantShopService(const MerchantShopService&) = delete;
    MerchantShopService& operator=(const MerchantShopService&) = delete;

    // Raised after stock, order, chest or lease changes.
    Engine::Event<> Changed;

    const Config::Shop::MerchantCatalogConfig* Catalog() const { return catalog_; }
    bool IsShopAvailable() const;
    bool IsVisitShop() const { return isVisitShop_; }
    bool HasPendingDelivery() const { return orderBook_.HasPending(); }
    int ScheduledDeliveryDay() const { return orderBook_.ScheduledDeliveryDay(); }
    float DeliveryHour() const { return schedule_->DeliveryHour; }
    int LastRestockDay() const { return stockLedger_.LastRestockDay(); }
    bool IsImmediateDeliveryExpected() const { return !immediateDeliveryOwners_->owners.empty(); }

    bool RestockForDay(int dayIndex);
    void Restock();
    // 0 for a product not yet unlocked today.
    int GetStock(const Config::Shop::MerchantProductConfig* product) const;
    void EnsureStockAtLeast(const Config::Inventory::Item::InventoryItemConfig* item, int amount);

    bool TryBuy(const Config::Shop::MerchantProductConfig* product, int amount, MerchantTransactionFailure& failure);
    bool TrySell(const Config::Shop::MerchantProductConfig* product, int amount, MerchantTransactionFailure& failure);
    // Whether a purchase of this product goes straight into the inventory.
    bool IsImmediatePurchase(const Config::Shop::MerchantProductConfig& product) const;

    int GetPendingAmount(const Config::Inventory::Item::InventoryItemConfig* item) const;
    [[nodiscard]] Engine::Lease ExpectImmediateDelivery(const void* owner);
    void GetOrderEntries(std::vector<MerchantOrderEntry>* results);
    bool IsDeliveryDue() const;
    MerchantDeliveryResult TryDeliverPendingOrder();
    // "день 4, 05:00" for the pending batch; empty without one.
    std::string GetDeliveryTimeText() const;
    const Config::Inventory::Item::InventoryItemConfig* ResolveCatalogItem(const std::string& itemId) const;

    MerchantStockMap CaptureStock() const { return stockLedger_.Capture(); }
    std::vector<std::string> CaptureInitializedDayGatedItems() const { return stockLedger_.CaptureInitializedDayGatedItems(); }
    MerchantPendingMap CapturePendingDelivery() const { return orderBook_.Capture(); }
    // savedCalendarDay below 1 means none was saved: the calendar's current day is used.
    void RestoreState(const MerchantStockMap& savedStock, int savedLastRestockDay, const MerchantPendingMap& savedDelivery,
                      int savedScheduledDeliveryDay, const std::vector<std::string>& initializedDayGatedItems,
                      int savedCalendarDay);

    std::unique_ptr<MerchantShopService> CreateVisitShop(const Config::Shop::MerchantCatalogConfig* visitCatalog);

private:
    MerchantShopService(const Config::Shop::MerchantCatalogConfig* catalog, const MerchantShopService& main,
                        std::unique_ptr<UniformMerchantRandomValueProvider> random);
    MerchantTransactionFailure ValidatePurchase(const Config::Shop::MerchantProductConfig* product, int amount) const;
    MerchantTransactionFailure ValidateSale(const Config::Shop::MerchantProductConfig* product, int amount) const;

    const Config::Shop::MerchantCatalogConfig* catalog_;
    Inventory::IInventoryTransactionStore* inventory_;
    WalletService* wallet_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_;
    IMerchantTradePolicy* tradePolicy_;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_;
    const Enemy::Spawning::IWaveGameCalendar* calendar_;
    const Config::Shop::MerchantScheduleConfig* schedule_;
    MerchantDeliveryChest* deliveryChest_;
    // The platform's random source, which each visit shop's own values are drawn from.
    Engine::IRandomValueSource* random_;
    // A visit shop owns its random source and roller; declared before the ledger that uses them.
    std::unique_ptr<UniformMerchantRandomValueProvider> ownRandom_;
    std::unique_ptr<MerchantAssortmentRoller> ownRoller_;
    MerchantStockLedger stockLedger_;
    MerchantOrderBook orderBook_;
    // Shared with the leases, so a lease outliving the shop releases into nothing.
    struct LeaseState {
        std::set<const void*> owners;
        Engine::Event<>* changed = nullptr;
    };
    std::shared_ptr<LeaseState> immediateDeliveryOwners_;
    bool isVisitShop_ = false;
    Engine::Subscription chestChanged_;
};

// The window's confirmation of a successful purchase.
std::string PurchaseConfirmationText(const MerchantShopService& shop, const Config::Shop::MerchantProductConfig& product);

} // namespace Runtime::Shop
