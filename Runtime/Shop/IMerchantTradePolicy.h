#pragma once
#include <span>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Event.h"

namespace Runtime::Shop {

// Lets other systems narrow what the merchant trades while they hold a lease: purchase
// leases name the only items that may be bought, sale leases items that may not be sold.
class IMerchantTradePolicy {
public:
    virtual ~IMerchantTradePolicy() = default;

    virtual bool IsPurchaseRestricted() const = 0;
    virtual bool IsSaleRestricted() const = 0;
    // Raised when a lease is taken and when a live lease is released.
    virtual Engine::Event<>& Changed() = 0;
    virtual bool IsPurchaseAllowed(const Config::Inventory::Item::InventoryItemConfig* item) const = 0;
    virtual bool IsSaleAllowed(const Config::Inventory::Item::InventoryItemConfig* item) const = 0;
    [[nodiscard]] virtual Engine::Lease RestrictPurchasesTo(const void* owner,
                                                            const Config::Inventory::Item::InventoryItemConfig* item) = 0;
    [[nodiscard]] virtual Engine::Lease RestrictPurchasesTo(
        const void* owner, std::span<const Config::Inventory::Item::InventoryItemConfig* const> items) = 0;
    [[nodiscard]] virtual Engine::Lease PreventSaleOf(const void* owner,
                                                      const Config::Inventory::Item::InventoryItemConfig* item) = 0;
};

} // namespace Runtime::Shop
