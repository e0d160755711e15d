/*
 * Supplies the current time from the system clock, which may be adjusted.
 */
#pragma once
#include "Engine/Platform/IUtcClock.h"

namespace Engine {

class SystemUtcClock final : public IUtcClock {
public:
    UtcTimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
};

} // namespace Engine
