/*
 * Places a schedule row on one line of absolute hours and gives it a usable id. Because start and
 * end are compared as hours since day 1 began, a window may cross midnight. Validate corrects days
 * and hours before comparing them, and fills a blank id last so that a default id uses the
 * corrected start.
 */
#include "Runtime/Enemy/Spawning/ScheduledWave.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"

namespace Runtime::Enemy::Spawning {
namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Two integer digits at least and up to two decimals without trailing zeros: 8 -> "08", 8.5 -> "08.5".
std::string FormatHour(float hour) {
    if (!std::isfinite(hour)) hour = 0.0f;
    const double rounded = std::round(static_cast<double>(hour) * 100.0) / 100.0;
    char buffer[64];
    // Width 5 pads the hour to two digits: 8.5 prints as 08.50 and 8 as 08.00, which the trimming
    // below shortens to 08.5 and 08.
    std::snprintf(buffer, sizeof buffer, "%05.2f", std::fabs(rounded));
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return (rounded < 0 ? "-" : "") + text;
}

} // namespace

std::string ScheduledWave::DefaultId() const {
    char day[32];
    std::snprintf(day, sizeof day, "%02d", StartDay);
    std::string id = std::string("wave-") + day + "-" + FormatHour(StartHour);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

std::string ScheduledWave::StableId() const {
    if (!IsBlank(Id)) return Id;
    if (Wave && !IsBlank(Wave->AssetName())) return Wave->AssetName();
    return DefaultId();
}

double ScheduledWave::ToAbsoluteHour(int day, float hour) {
    // Subtracting the floored multiple wraps negative hours too: 25 gives 1 and -1 gives 23, with
    // no carry into the day.
    const double h = static_cast<double>(hour) - std::floor(static_cast<double>(hour) / 24.0) * 24.0;
    const double clamped = std::isfinite(h) ? std::clamp(h, 0.0, 24.0) : 0.0;
    return static_cast<double>(std::max(day, 1) - 1) * 24.0 + clamped;
}

float ScheduledWave::ScheduledDurationHours() const {
    return static_cast<float>(std::max(0.01, EndAbsoluteHour() - StartAbsoluteHour()));
}

float ScheduledWave::NormalizeHour(float hour) {
    if (!std::isfinite(hour) || hour < 0.0f) return 0.0f;
    return std::min(hour, MaxHour);
}

void ScheduledWave::Validate() {
    StartDay = std::max(1, StartDay);
    if (!std::isfinite(CountdownDuration) || CountdownDuration < 0.0f) CountdownDuration = 0.0f;
    EndDay = std::max(StartDay, EndDay);
    StartHour = NormalizeHour(StartHour);
    EndHour = NormalizeHour(EndHour);
    // An empty or reversed window becomes 24 hours long: day 1 18:00 to day 1 08:00 turns into day
    // 1 18:00 to day 2 18:00.
    if (UsesCalendar() && StartAbsoluteHour() >= EndAbsoluteHour()) {
        EndDay = StartDay + 1;
        EndHour = StartHour;
    }
    if (IsBlank(Id)) Id = Wave && !IsBlank(Wave->AssetName()) ? Wave->AssetName() : DefaultId();
}

} // namespace Runtime::Enemy::Spawning
