/*
 * Keeps a text label showing the day, part of day and clock. Awake checks the three references and
 * draws once; Update then calls Refresh whenever the unscaled-time deadline has passed. Refresh
 * moves the deadline and passes the current calendar and controller values to Format, which
 * depends only on its arguments.
 */
#include "Runtime/UI/Panels/TimeOfDayHud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Environment/TimeOfDayPhase.h"
#include "Runtime/Localization/TextFormat.h"

namespace Runtime::UI::Panels {

using Environment::TimeOfDayPhase;
using Localization::TextFormat;

void TimeOfDayHud::Awake() {
    // Disabling the component stops Update, so the error is logged here and not on each frame.
    if (!controller || !Calendar || !label) {
        Engine::Log::Error("TimeOfDayHud requires a controller and text label. ('" + GetGameObject().Name() + "')");
        SetEnabled(false);
        return;
    }
    Refresh();
}

void TimeOfDayHud::Update() {
    if (Engine::Time::UnscaledTime() >= nextRefreshTime_) Refresh();
}

// Wraps any hour into one day without changing the day number: 25.5 gives 1530 minutes, then 90,
// shown as 01:30. A non-finite hour shows as 00:00.
std::string TimeOfDayHud::Format(int day, float hour, int phase, bool stacked) {
    const double minuteOfDay = std::isfinite(hour) ? std::floor(static_cast<double>(hour) * 60.0) : 0.0;
    std::int64_t minute = static_cast<std::int64_t>(std::fmod(minuteOfDay, 1440.0));
    // fmod keeps the sign: -0.5 hours gives -30, which becomes 1410, or 23:30.
    if (minute < 0) minute += 1440;
    const std::int64_t hours = minute / 60;
    const std::int64_t minutes = minute % 60;
    std::string part;
    switch (static_cast<TimeOfDayPhase>(phase)) {
    case TimeOfDayPhase::Morning: part = "Утро"; break;
    case TimeOfDayPhase::Day: break;
    case TimeOfDayPhase::Evening: part = "Вечер"; break;
    // Any phase value not listed above also reads as night.
    default: part = "Ночь"; break;
    }
    if (stacked) {
        return TextFormat::Of("<size=18>День {0}{1}</size>\n<size=28>{2:00}:{3:00}</size>", day,
                              part.empty() ? std::string() : "  ·  " + part, hours, minutes);
    }
    if (part.empty()) return TextFormat::Of("День {0}  {1:00}:{2:00}", day, hours, minutes);
    return TextFormat::Of("День {0}  {1}  {2:00}:{3:00}", day, part, hours, minutes);
}

void TimeOfDayHud::Refresh() {
    nextRefreshTime_ = Engine::Time::UnscaledTime() + std::max(MinimumRefreshInterval, refreshInterval);
    if (!controller || !Calendar || !label) return;
    label->SetText(Format(Calendar->DayIndex(), controller->CurrentHour(), static_cast<int>(controller->CurrentPhase()),
                          stackedLayout));
}

} // namespace Runtime::UI::Panels
