#include "Engine/Platform/DefaultRandomValueSource.h"

namespace Engine {

std::uint64_t DefaultRandomValueSource::SystemSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

DefaultRandomValueSource::DefaultRandomValueSource() : engine_(SystemSeed()) {}

DefaultRandomValueSource::DefaultRandomValueSource(std::uint64_t seed) : engine_(seed) {}

float DefaultRandomValueSource::Value() { return ToUnitInclusive(engine_()); }

float DefaultRandomValueSource::ToUnitInclusive(std::uint64_t raw) {
    constexpr std::uint32_t Max = (1u << 24) - 1;
    const auto k = static_cast<std::uint32_t>(raw >> 40);
    // Both are exact floats, so the quotient is correctly rounded and k == Max gives 1.
    return static_cast<float>(k) / static_cast<float>(Max);
}

} // namespace Engine
