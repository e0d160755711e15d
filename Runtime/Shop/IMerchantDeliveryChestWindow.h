#pragma once

namespace Runtime::Shop {

class MerchantDeliveryChest;

// The delivery chest's window as the chest opens it.
class IMerchantDeliveryChestWindow {
public:
    virtual ~IMerchantDeliveryChestWindow() = default;
    // Shows the chest through the windows controller; false when the window has none.
    virtual bool OpenForChest(MerchantDeliveryChest& chest) = 0;
};

} // namespace Runtime::Shop
