#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::GameSignals {

// A pending order was put into the delivery chest; DeliveredStacks counts its different items.
// Published as a shared object; the references it carries may be null.
class MerchantDeliveryCompletedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    MerchantDeliveryCompletedSignal(int dayIndex,
        int deliveredStacks)
        : dayIndex_(dayIndex), deliveredStacks_(deliveredStacks) {}

    int DayIndex() const { return dayIndex_; }
    int DeliveredStacks() const { return deliveredStacks_; }

private:
    int dayIndex_;
    int deliveredStacks_;
};

} // namespace Runtime::GameSignals
