#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::GameSignals {

// The player opened the merchant's shop at the computer.
// Published as a shared object.
class MerchantShopOpenedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    MerchantShopOpenedSignal() = default;
};

} // namespace Runtime::GameSignals
