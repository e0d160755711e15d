/*
 * Runs the merchant's trading: it validates and carries out purchases and sales, keeps stock, and
 * moves ordered goods into the delivery chest. A purchase either goes straight into the inventory
 * or waits in the order book until TryDeliverPendingOrder. The main shop can create visit shops,
 * which share its wallet, inventory and chest but have their own catalogue, stock and order book.
 * State changes raise Changed, and completed trades and deliveries also publish a signal and
 * request a save checkpoint. The collaborators are held as raw pointers and must outlive the
 * service.
 */
#include "Runtime/Shop/MerchantShopService.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/GameSignals/MerchantDeliveryCompletedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/UniformMerchantRandomValueProvider.h"
#include "Runtime/Shop/WalletService.h"

namespace Runtime::Shop {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Shop::MerchantProductConfig;

namespace {

template <class T>
T* Required(T* value, const char* name) {
    if (value == nullptr) throw Engine::ArgumentNullError(name);
    return value;
}

// amount × price, or nothing when it does not fit an int.
bool TryMultiply(int amount, int price, int& total) {
    // Widened before multiplying, since an int product would already have overflowed. 100000 ×
    // 50000 is 5000000000, above the int maximum of 2147483647, so it is refused.
    const long long product = static_cast<long long>(amount) * price;
    if (product > std::numeric_limits<int>::max() || product < std::numeric_limits<int>::min()) return false;
    total = static_cast<int>(product);
    return true;
}

} // namespace

MerchantShopService::MerchantShopService(const Config::Shop::MerchantCatalogConfig* catalog,
                                         Inventory::IInventoryTransactionStore* inventory, WalletService* wallet,
                                         Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                         IMerchantTradePolicy* tradePolicy,
                                         Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                         MerchantAssortmentRoller* assortmentRoller,
                                         const Enemy::Spawning::IWaveGameCalendar* calendar,
                                         const Config::Shop::MerchantScheduleConfig* schedule,
                                         MerchantDeliveryChest* deliveryChest, Engine::IRandomValueSource* random)
    : catalog_(Required(catalog, "catalog")),
      inventory_(Required(inventory, "inventory")),
      wallet_(Required(wallet, "wallet")),
      signalBus_(Required(signalBus, "signalBus")),
      tradePolicy_(Required(tradePolicy, "tradePolicy")),
      saveRequests_(Required(saveRequests, "saveRequests")),
      calendar_(Required(calendar, "calendar")),
      schedule_(Required(schedule, "schedule")),
      deliveryChest_(Required(deliveryChest, "deliveryChest")),
      random_(Required(random, "random")),
      stockLedger_(catalog_, assortmentRoller),
      immediateDeliveryOwners_(std::make_shared<LeaseState>()) {
    // Leases reach Changed through this shared state, not through the service, so that they can
    // outlive it.
    immediateDeliveryOwners_->changed = &Changed;
    // Chest changes alter what GetOrderEntries returns, so taking an item from the chest must also
    // notify the shop's listeners.
    chestChanged_ = deliveryChest_->Changed.Add([this] { Changed.Raise(); });
}

// Builds a visit shop from the main shop's collaborators. It copies their pointers and keeps none
// to main itself. The roller points into ownRandom_ and the ledger receives ownRoller_, so the
// members must be declared in that order for initialisation to work.
MerchantShopService::MerchantShopService(const Config::Shop::MerchantCatalogConfig* catalog,
                                         const MerchantShopService& main,
                                         std::unique_ptr<UniformMerchantRandomValueProvider> random)
    : catalog_(Required(catalog, "catalog")),
      inventory_(main.inventory_),
      wallet_(main.wallet_),
      signalBus_(main.signalBus_),
      tradePolicy_(main.tradePolicy_),
      saveRequests_(main.saveRequests_),
      calendar_(main.calendar_),
      schedule_(main.schedule_),
      deliveryChest_(main.deliveryChest_),
      random_(main.random_),
      ownRandom_(std::move(random)),
      ownRoller_(std::make_unique<MerchantAssortmentRoller>(ownRandom_.get())),
      stockLedger_(catalog_, ownRoller_.get()),
      immediateDeliveryOwners_(std::make_shared<LeaseState>()),
      isVisitShop_(true) {
    immediateDeliveryOwners_->changed = &Changed;
    chestChanged_ = deliveryChest_->Changed.Add([this] { Changed.Raise(); });
}

// Clearing the pointer stops a lease that still has the state locked from raising an event that no
// longer exists.
MerchantShopService::~MerchantShopService() { immediateDeliveryOwners_->changed = nullptr; }

bool MerchantShopService::IsShopAvailable() const { return schedule_->IsShopAvailable(calendar_->DayIndex()); }

bool MerchantShopService::RestockForDay(int dayIndex) {
    // The ledger decides from the day and the schedule whether to restock; listeners are told only
    // when it did.
    if (!stockLedger_.RestockForDay(dayIndex, *schedule_)) return false;
    Changed.Raise();
    return true;
}

void MerchantShopService::Restock() {
    // Unlike RestockForDay, this rolls without consulting the schedule.
    stockLedger_.Roll(calendar_->DayIndex());
    Changed.Raise();
}

int MerchantShopService::GetStock(const MerchantProductConfig* product) const {
    // A product still locked on the current day reports 0 whatever the ledger holds, so it cannot
    // be bought early.
    if (product == nullptr || !product->IsPurchaseUnlocked(calendar_->DayIndex())) return 0;
    return stockLedger_.GetStock(product);
}

void MerchantShopService::EnsureStockAtLeast(const InventoryItemConfig* item, int amount) {
    // False from the ledger ends the call here, so no checkpoint is requested and no listener
    // runs.
    if (!stockLedger_.EnsureAtLeast(item, amount)) return;
    saveRequests_->RequestCheckpoint();
    Changed.Raise();
}

bool MerchantShopService::IsImmediatePurchase(const MerchantProductConfig& product) const {
    return isVisitShop_ || product.FulfillmentMode == Config::Shop::MerchantFulfillmentMode::Immediate;
}

// Changes nothing and reports the first rule that fails, so the order of the checks decides which
// reason the player sees. For 4 items at 30 with 100 coins, the total of 120 gives NotEnoughCoins
// even if the inventory is full too.
MerchantTransactionFailure MerchantShopService::ValidatePurchase(const MerchantProductConfig* product, int amount) const {
    using enum MerchantTransactionFailure;
    if (amount < 1) return InvalidAmount;
    if (product == nullptr || !product->Item || !product->CanBuy || !product->IsPurchaseUnlocked(calendar_->DayIndex())) {
        return ItemUnavailable;
    }
    const InventoryItemConfig* item = product->Item.get();
    if (!tradePolicy_->IsPurchaseAllowed(item)) return PurchaseRestricted;
    if (GetStock(product) < amount) return OutOfStock;
    int total = 0;
    // An unrepresentable total throws here, whereas ValidateSale reports it as InvalidAmount.
    if (!TryMultiply(amount, product->BuyPrice, total)) throw std::overflow_error("The merchant purchase total would overflow.");
    if (!wallet_->CanSpend(total)) return NotEnoughCoins;
    // Room is checked only for goods handed over now; ordered goods go to the chest, which grows
    // to fit.
    if (IsImmediatePurchase(*product) && !inventory_->CanAdd(item, amount)) return InventoryFull;
    return None;
}

bool MerchantShopService::TryBuy(const MerchantProductConfig* product, int amount, MerchantTransactionFailure& failure) {
    failure = ValidatePurchase(product, amount);
    if (failure != MerchantTransactionFailure::None) return false;
    const InventoryItemConfig* item = product->Item.get();
    int total = 0;
    // The result can be ignored because ValidatePurchase has already computed the same product and
    // found that it fits.
    TryMultiply(amount, product->BuyPrice, total);
    const bool immediate = IsImmediatePurchase(*product);
    // Every fallible step is checked before the coins move.
    if (!immediate && !orderBook_.CanQueue(item, amount)) throw std::overflow_error("The pending merchant order would overflow.");
    // The wallet has the final word. If it refuses, neither items nor stock have changed yet, so
    // returning is enough.
    if (!wallet_->TrySpend(total)) {
        failure = MerchantTransactionFailure::NotEnoughCoins;
        return false;
    }
    if (immediate) {
        if (!inventory_->TryAdd(item, amount)) {
            // The coins are already spent at this point, so they are given back before the error
            // is raised.
            wallet_->Add(total);
            throw Engine::InvalidOperationError("Validated immediate merchant purchase for '" + item->RuntimeId() +
                                                "' could not be added to inventory.");
        }
    } else {
        // The day and hour matter only for the first purchase of a batch, which fixes the delivery
        // day.
        orderBook_.Queue(item, amount, calendar_->DayIndex(), calendar_->Hour(), *schedule_);
    }
    stockLedger_.Remove(product, amount);
    Changed.Raise();
    signalBus_->Publish(GameSignals::MerchantItemBoughtSignal{item, amount, total});
    // Requested after coins, goods and stock have changed, so a save made from it holds the
    // complete purchase.
    saveRequests_->RequestCheckpoint();
    return true;
}

// The counterpart of ValidatePurchase for selling. It consults neither stock nor the product's
// unlock day, so an item can be sold back while it is still locked for buying.
MerchantTransactionFailure MerchantShopService::ValidateSale(const MerchantProductConfig* product, int amount) const {
    using enum MerchantTransactionFailure;
    if (amount < 1) return InvalidAmount;
    if (product == nullptr || !product->Item || !product->CanSell) return ItemUnavailable;
    const InventoryItemConfig* item = product->Item.get();
    if (!tradePolicy_->IsSaleAllowed(item)) return SaleRestricted;
    if (!inventory_->HasItem(item, amount)) return NotEnoughItems;
    // A total the wallet cannot hold is refused before any item moves.
    int total = 0;
    if (!TryMultiply(amount, product->SellPrice, total) || !wallet_->CanAdd(total)) return InvalidAmount;
    return None;
}

bool MerchantShopService::TrySell(const MerchantProductConfig* product, int amount, MerchantTransactionFailure& failure) {
    failure = ValidateSale(product, amount);
    if (failure != MerchantTransactionFailure::None) return false;
    const InventoryItemConfig* item = product->Item.get();
    int total = 0;
    TryMultiply(amount, product->SellPrice, total);
    // Items leave before coins arrive, so a failed removal pays nothing. Low-quality pieces go
    // first, which leaves the player the better ones.
    if (!inventory_->TryRemoveItemLowestQualityFirst(item, amount)) {
        failure = MerchantTransactionFailure::NotEnoughItems;
        return false;
    }
    wallet_->Add(total);
    signalBus_->Publish(GameSignals::MerchantItemSoldSignal{item, amount, total});
    saveRequests_->RequestCheckpoint();
    Changed.Raise();
    return true;
}

int MerchantShopService::GetPendingAmount(const InventoryItemConfig* item) const { return orderBook_.GetPendingAmount(item); }

// Marks that an owner expects a delivery at once, until the returned lease is released. The owner
// pointer serves only as a key and is never dereferenced. Owners form a set, so a second request
// from the same owner adds nothing, and releasing either lease removes the mark.
Engine::Lease MerchantShopService::ExpectImmediateDelivery(const void* owner) {
    if (owner == nullptr) throw Engine::ArgumentNullError("owner");
    if (immediateDeliveryOwners_->owners.insert(owner).second) Changed.Raise();
    // A weak reference lets the lease outlast the shop: once the state is gone, the lock fails and
    // the release does nothing.
    std::weak_ptr<LeaseState> weakState = immediateDeliveryOwners_;
    return Engine::MakeLease([weakState, owner] {
        const auto state = weakState.lock();
        // The erase comes before the null test, and a count of 0 means another lease of this owner
        // was released earlier, so Changed is not raised again.
        if (!state || state->owners.erase(owner) == 0 || state->changed == nullptr) return;
        state->changed->Raise();
    });
}

// Lists goods in transit first, then the chest's contents summed by item. The caller's vector is
// cleared and refilled, and ids that this shop's catalogue does not know are left out.
void MerchantShopService::GetOrderEntries(std::vector<MerchantOrderEntry>* results) {
    if (results == nullptr) throw Engine::ArgumentNullError("results");
    results->clear();
    for (const auto& [id, amount] : orderBook_.Pending()) {
        const InventoryItemConfig* item = ResolveCatalogItem(id);
        if (item == nullptr || amount < 1) continue;
        results->push_back({item, amount, MerchantOrderState::InTransit, orderBook_.ScheduledDeliveryDay(),
                            schedule_->DeliveryHour, IsImmediateDeliveryExpected()});
    }
    for (const auto& entry : deliveryChest_->Capture()) {
        const InventoryItemConfig* item = ResolveCatalogItem(entry.ItemId.value_or(""));
        if (item == nullptr || entry.Amount < 1) continue;
        // Delivered goods have no arrival ahead of them, so the day, hour and immediate flag are
        // filled with 0, 0 and false.
        results->push_back({item, entry.Amount, MerchantOrderState::Delivered, 0, 0.0f, false});
    }
}

bool MerchantShopService::IsDeliveryDue() const {
    return orderBook_.HasPending() &&
           schedule_->IsDeliveryDue(orderBook_.ScheduledDeliveryDay(), calendar_->DayIndex(), calendar_->Hour());
}

// Does not test whether the delivery is due; a caller that cares about the time has to ask
// IsDeliveryDue first.
MerchantDeliveryResult MerchantShopService::TryDeliverPendingOrder() {
    if (!orderBook_.HasPending()) return MerchantDeliveryResult::NoOrder;
    // Resolves the full order before anything moves, so an unknown id throws with both chest and
    // order unchanged.
    const auto stacks = orderBook_.CreateDeliveryStacks([this](const std::string& id) { return ResolveCatalogItem(id); });
    // Store must come before CompleteDelivery: if it throws, the order stays pending and can be
    // tried again.
    deliveryChest_->Store(&stacks);
    const int delivered = orderBook_.CompleteDelivery();
    signalBus_->Publish(GameSignals::MerchantDeliveryCompletedSignal{calendar_->DayIndex(), delivered});
    saveRequests_->RequestCheckpoint();
    // The chest's own change event is raised inside Store, before the book is emptied, so
    // listeners need this further call to see the finished delivery.
    Changed.Raise();
    return MerchantDeliveryResult::Delivered;
}

std::string MerchantShopService::GetDeliveryTimeText() const {
    if (!orderBook_.HasPending()) return "";
    // Rounded to whole minutes because float hours are rarely exact: 7.1f × 60 is slightly under
    // 426, and truncation would show 07:05 where rounding gives 07:06. An hour of 7.5 gives 450
    // minutes, shown as 07:30.
    const int minutes = static_cast<int>(std::nearbyint(static_cast<double>(schedule_->DeliveryHour) * 60.0));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "день %d, %02d:%02d", orderBook_.ScheduledDeliveryDay(), (minutes / 60) % 24,
                  minutes % 60);
    return buffer;
}

// Searches the rules in order and returns the first match, skipping incomplete rules. The pointer
// refers to the catalogue's own item, and null means the id is unknown.
const InventoryItemConfig* MerchantShopService::ResolveCatalogItem(const std::string& itemId) const {
    if (!catalog_->Rules) return nullptr;
    for (const auto& rule : *catalog_->Rules) {
        if (rule && rule->Product && rule->Product->Item && rule->Product->Item->RuntimeId() == itemId) {
            return rule->Product->Item.get();
        }
    }
    return nullptr;
}

void MerchantShopService::RestoreState(const MerchantStockMap& savedStock, int savedLastRestockDay,
                                       const MerchantPendingMap& savedDelivery, int savedScheduledDeliveryDay,
                                       const std::vector<std::string>& initializedDayGatedItems, int savedCalendarDay) {
    stockLedger_.Restore(savedStock, savedLastRestockDay, initializedDayGatedItems,
                         savedCalendarDay >= 1 ? savedCalendarDay : calendar_->DayIndex());
    for (const auto& [id, amount] : savedDelivery) {
        // The order book drops unknown ids silently, so the warning is logged here beforehand.
        // Lines below 1 are dropped as well, but without a message.
        if (amount >= 1 && ResolveCatalogItem(id) == nullptr) {
            Engine::Log::Warning("Pending merchant delivery item '" + id + "' is not in the catalog; it is dropped.");
        }
    }
    orderBook_.Restore(savedDelivery, savedScheduledDeliveryDay, [this](const std::string& id) { return ResolveCatalogItem(id); });
    Changed.Raise();
}

std::unique_ptr<MerchantShopService> MerchantShopService::CreateVisitShop(
    const Config::Shop::MerchantCatalogConfig* visitCatalog) {
    // The visit shop gets its own provider drawing on the main shop's random source, so its roller
    // is separate from the main one. The catalogue is passed as a raw pointer and must outlive the
    // returned shop.
    std::unique_ptr<MerchantShopService> shop(
        new MerchantShopService(visitCatalog, *this, std::make_unique<UniformMerchantRandomValueProvider>(*random_)));
    // A new ledger has not been rolled yet, so the stock is filled before the caller receives the
    // shop.
    shop->Restock();
    return shop;
}

std::string PurchaseConfirmationText(const MerchantShopService& shop, const MerchantProductConfig& product) {
    // A visit shop hands every purchase over at once, whatever the product's own mode.
    if (shop.IsImmediatePurchase(product)) return "Куплено. Предмет добавлен в инвентарь.";
    // Reached only for ordered goods; an active ExpectImmediateDelivery lease changes the text to
    // say that the truck is already on its way.
    if (shop.IsImmediateDeliveryExpected()) return "Заказ оформлен. Грузовик уже в пути.";
    return "Заказ оформлен и будет доставлен автоматически.";
}

} // namespace Runtime::Shop
