#pragma once
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Runtime/Shop/IMerchantRandomValueProvider.h"

namespace Runtime::Shop {

// Uniform values from the platform's random source, seeded from the system.
class UniformMerchantRandomValueProvider final : public IMerchantRandomValueProvider {
public:
    float NextValue() override { return source_.Value(); }

private:
    Engine::DefaultRandomValueSource source_;
};

} // namespace Runtime::Shop
