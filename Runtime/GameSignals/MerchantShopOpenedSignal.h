#pragma once

namespace Runtime::GameSignals {

// The player opened the merchant's shop at the computer.
// Published as a shared object.
struct MerchantShopOpenedSignal {};

} // namespace Runtime::GameSignals
