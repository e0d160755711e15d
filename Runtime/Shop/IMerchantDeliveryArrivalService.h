#pragma once

namespace Runtime::Shop {

// Calls the delivery truck at once for a pending order (the tutorial's delivery steps).
class IMerchantDeliveryArrivalService {
public:
    virtual ~IMerchantDeliveryArrivalService() = default;
    // Whether an order was pending; without one nothing changes.
    virtual bool RequestImmediateArrival() = 0;
};

} // namespace Runtime::Shop
