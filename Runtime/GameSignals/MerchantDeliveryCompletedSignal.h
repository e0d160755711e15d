#pragma once

namespace Runtime::GameSignals {

// A pending order was put into the delivery chest; DeliveredStacks counts its different items.
// Published as a shared object; the references it carries may be null.
struct MerchantDeliveryCompletedSignal {
    int DayIndex = 0;
    int DeliveredStacks = 0;
};

} // namespace Runtime::GameSignals
