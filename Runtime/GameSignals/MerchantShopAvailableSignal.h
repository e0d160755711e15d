#pragma once

namespace Runtime::GameSignals {

// The merchant's shop is available on this calendar day.
// Published as a shared object; the references it carries may be null.
struct MerchantShopAvailableSignal {
    int DayIndex = 0;
};

} // namespace Runtime::GameSignals
