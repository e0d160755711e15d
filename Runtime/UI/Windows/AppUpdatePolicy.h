#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Engine/Platform/IUtcClock.h"

namespace Runtime::UI::Windows {

// The update offer's fixed rules: the stored-setting keys of its two forms, when an offer may
// show again, the stamp it keeps, and saving before an install restarts the app.
class AppUpdatePolicy {
public:
    static constexpr const char* OfferKey = "Garden.Update.OfferUtc";
    static constexpr const char* InstallKey = "Garden.Update.InstallUtc";
    // A day in ticks of 100 ns, less one: more than this has passed when a day has.
    static constexpr std::int64_t DayTicksLessOne = 863'999'999'999;
    // 9999-12-31T23:59:59.9999999, the last time a stamp can name.
    static constexpr std::int64_t LargestTicks = 3'155'378'975'999'999'999;

    // True when the stamp reads as never shown (unreadable, 0 or less, past the largest time,
    // later than now) or when at least a day has passed since it.
    static bool CanRemind(std::string_view lastShown, Engine::UtcTimePoint utcNow);
    // The time's tick count as a plain decimal integer.
    static std::string Stamp(Engine::UtcTimePoint utcNow);
    // Installs only after the save reports success; returns what the save returned.
    static bool SaveBeforeInstall(const std::function<bool()>& save, const std::function<void()>& install);
};

} // namespace Runtime::UI::Windows
