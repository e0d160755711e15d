#pragma once

namespace Runtime::Shop {

// The merchant window as the shop computer opens it.
class IMerchantShopWindow {
public:
    virtual ~IMerchantShopWindow() = default;
    // Opens through the windows controller; false when the window has none.
    virtual bool OpenShop() = 0;
};

} // namespace Runtime::Shop
