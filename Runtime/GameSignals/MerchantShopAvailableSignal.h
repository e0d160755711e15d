#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::GameSignals {

// The merchant's shop is available on this calendar day.
// Published as a shared object; the references it carries may be null.
class MerchantShopAvailableSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit MerchantShopAvailableSignal(int dayIndex) : dayIndex_(dayIndex) {}

    int DayIndex() const { return dayIndex_; }

private:
    int dayIndex_;
};

} // namespace Runtime::GameSignals
