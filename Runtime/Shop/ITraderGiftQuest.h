#pragma once
#include <string>

namespace Config::Shop { class MerchantProductConfig; }

namespace Runtime::Shop {

class MerchantShopService;

// A gift quest whose trader the player meets at the trader stand.
class ITraderGiftQuest {
public:
    virtual ~ITraderGiftQuest() = default;
    virtual bool CanClaim() const = 0;
    virtual bool IsClaimed() const = 0;
    virtual const Config::Shop::MerchantProductConfig* GiftProduct() const = 0;
    virtual std::string GiftDescription() const = 0;
    virtual std::string ClaimedMessage() const = 0;
    // The trader's own visit shop, built on the first call and kept.
    virtual MerchantShopService* GetTraderShop(MerchantShopService& normalShop) = 0;
    virtual void Claim() = 0;
    virtual void OnTraderClosed() = 0;
};

} // namespace Runtime::Shop
