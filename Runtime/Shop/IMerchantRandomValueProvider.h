#pragma once

namespace Runtime::Shop {

// The random values behind the daily stock; tests script them.
class IMerchantRandomValueProvider {
public:
    virtual ~IMerchantRandomValueProvider() = default;
    // Between 0 and 1, both included.
    virtual float NextValue() = 0;
};

} // namespace Runtime::Shop
