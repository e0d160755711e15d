#pragma once
#include "Engine/DI/Inject.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Runtime/Shop/IMerchantRandomValueProvider.h"

namespace Runtime::Shop {

// Uniform values from the platform's one random source, so the stock replays with its seed.
class UniformMerchantRandomValueProvider final : public IMerchantRandomValueProvider {
public:
    using Inject = Engine::DI::Inject<Engine::IRandomValueSource&>;
    explicit UniformMerchantRandomValueProvider(Engine::IRandomValueSource& source) : source_(source) {}

    float NextValue() override { return source_.Value(); }

private:
    Engine::IRandomValueSource& source_;
};

} // namespace Runtime::Shop
