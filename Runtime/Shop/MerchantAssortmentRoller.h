#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Config/Shop/MerchantCatalogConfig.h"
#include "Runtime/Shop/IMerchantRandomValueProvider.h"

namespace Runtime::Shop {

// Item id to amount, in the catalogue's rule order.
using MerchantStockMap = std::vector<std::pair<std::string, int>>;

// Rolls a day's stock from the catalogue's rules.
class MerchantAssortmentRoller {
public:
    explicit MerchantAssortmentRoller(IMerchantRandomValueProvider* random);

    // One entry per rule, 0 included; validates the catalogue first.
    MerchantStockMap Roll(const Config::Shop::MerchantCatalogConfig* catalog, int calendarDay);
    // 0 without a draw when the product cannot be bought that day; otherwise one draw for
    // the appearance (a chance of 1 always appears) and one more for the quantity.
    int RollAvailableAmount(const Config::Shop::MerchantAssortmentRule& rule, int calendarDay);
    int RollQuantity(const Config::Shop::MerchantAssortmentRule& rule);

private:
    IMerchantRandomValueProvider* random_;
};

} // namespace Runtime::Shop
