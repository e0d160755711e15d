/*
 * Holds the day cycle's settings and four phase profiles, and works out which two profiles an hour
 * lies between. Evaluate returns the current profile, the next one and how far the hour has moved
 * from one to the other; it doesn't blend their values. Load reads the numbers and profiles over
 * the present ones, falls back to the defaults if a profile is absent, and applies the limits
 * last.
 */
#include "Runtime/Environment/TimeOfDayConfig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Runtime::Environment {
namespace {

// Numeric phases go in steps of ten, so they are matched one by one instead of being taken as
// positions. Names are case-sensitive. An absent or null Phase keeps the fallback, while anything
// unknown reaches Fail.
TimeOfDayPhase ReadPhase(const nlohmann::json& data, TimeOfDayPhase fallback, const Engine::AssetLoadContext& context) {
    const auto it = data.find("Phase");
    if (it == data.end() || it->is_null()) return fallback;
    if (it->is_string()) {
        const auto text = it->get<std::string>();
        if (text == "Night") return TimeOfDayPhase::Night;
        if (text == "Morning") return TimeOfDayPhase::Morning;
        if (text == "Day") return TimeOfDayPhase::Day;
        if (text == "Evening") return TimeOfDayPhase::Evening;
    } else if (it->is_number_integer()) {
        switch (it->get<int>()) {
        case 0: return TimeOfDayPhase::Night;
        case 10: return TimeOfDayPhase::Morning;
        case 20: return TimeOfDayPhase::Day;
        case 30: return TimeOfDayPhase::Evening;
        default: break;
        }
    }
    context.Fail("Phase has an unknown value " + it->dump());
}

TimeOfDayPhaseProfile ReadProfile(const nlohmann::json& data, const TimeOfDayPhaseProfile& defaults,
                                  const Engine::AssetLoadContext& context) {
    using namespace Engine;
    // Starts as a copy, so that a field left out of the JSON keeps its value from defaults.
    TimeOfDayPhaseProfile p = defaults;
    p.Phase = ReadPhase(data, p.Phase, context);
    p.StartHour = std::clamp(ReadFloat(data, "StartHour", p.StartHour, context), 0.0f, 24.0f);
    p.SunColor = ReadColor(data, "SunColor", p.SunColor, context);
    p.SunIntensity = ReadFloat(data, "SunIntensity", p.SunIntensity, context);
    p.SunEulerAngles = ReadVec3(data, "SunEulerAngles", p.SunEulerAngles, context);
    p.AmbientSkyColor = ReadColor(data, "AmbientSkyColor", p.AmbientSkyColor, context);
    p.AmbientEquatorColor = ReadColor(data, "AmbientEquatorColor", p.AmbientEquatorColor, context);
    p.AmbientGroundColor = ReadColor(data, "AmbientGroundColor", p.AmbientGroundColor, context);
    p.FogColor = ReadColor(data, "FogColor", p.FogColor, context);
    p.FogDensity = ReadFloat(data, "FogDensity", p.FogDensity, context);
    p.SkyTint = ReadColor(data, "SkyTint", p.SkyTint, context);
    p.SkyExposure = ReadFloat(data, "SkyExposure", p.SkyExposure, context);
    p.NightSkyBlend = ReadFloat(data, "NightSkyBlend", p.NightSkyBlend, context);
    return p;
}

} // namespace

TimeOfDayConfig::TimeOfDayConfig() { ResetToDefaults(); }

// The braces fill each profile by position, in the order ReadProfile reads its fields, so
// reordering the struct's members would shift the values. The fog distances are not touched here.
void TimeOfDayConfig::ResetToDefaults() {
    using P = TimeOfDayPhase;
    CycleDurationSeconds = 240.0f;
    InitialHour = 5.0f;
    Night = {P::Night, 0.0f, {0.3f, 0.4f, 0.65f, 1.0f}, 0.08f, {335.0f, 150.0f, 0.0f}, {0.025f, 0.04f, 0.1f, 1.0f},
             {0.018f, 0.025f, 0.06f, 1.0f}, {0.008f, 0.012f, 0.025f, 1.0f}, {0.03f, 0.05f, 0.11f, 1.0f}, 0.012f,
             {1.0f, 1.0f, 1.0f, 1.0f}, 0.12f, 1.0f};
    Morning = {P::Morning, 5.0f, {1.0f, 0.62f, 0.36f, 1.0f}, 0.55f, {12.0f, 120.0f, 0.0f}, {0.34f, 0.24f, 0.25f, 1.0f},
               {0.28f, 0.17f, 0.14f, 1.0f}, {0.1f, 0.07f, 0.06f, 1.0f}, {0.4f, 0.26f, 0.22f, 1.0f}, 0.006f,
               {1.0f, 0.52f, 0.34f, 1.0f}, 0.72f, 0.7f};
    Day = {P::Day, 9.0f, {1.0f, 0.96f, 0.84f, 1.0f}, 1.0f, {50.0f, 330.0f, 0.0f}, {0.42f, 0.54f, 0.72f, 1.0f},
           {0.24f, 0.31f, 0.39f, 1.0f}, {0.09f, 0.09f, 0.08f, 1.0f}, {0.55f, 0.62f, 0.72f, 1.0f}, 0.0f,
           {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 0.0f};
    Evening = {P::Evening, 19.0f, {1.0f, 0.82f, 0.62f, 1.0f}, 1.0f, {10.0f, 240.0f, 0.0f}, {0.42f, 0.5f, 0.66f, 1.0f},
               {0.25f, 0.29f, 0.35f, 1.0f}, {0.09f, 0.085f, 0.075f, 1.0f}, {0.52f, 0.55f, 0.64f, 1.0f}, 0.0f,
               {1.0f, 0.86f, 0.76f, 1.0f}, 0.95f, 0.0f};
}

// The negated comparisons are deliberate: NaN fails every comparison, so !(x >= limit) replaces it
// as well as values that are too small. The fog start is settled before the end, which depends on
// it: a start of 30 with an end of 10 gives an end of 31.
void TimeOfDayConfig::ApplyLimits() {
    if (!(CycleDurationSeconds >= MinimumCycleDurationSeconds)) CycleDurationSeconds = MinimumCycleDurationSeconds;
    InitialHour = std::isfinite(InitialHour) ? std::clamp(InitialHour, 0.0f, 24.0f) : 0.0f;
    if (!(FogStartDistance >= 0.0f)) FogStartDistance = 0.0f;
    if (!(FogEndDistance >= FogStartDistance + 1.0f)) FogEndDistance = FogStartDistance + 1.0f;
}

float TimeOfDayConfig::WrapHour(float hour) {
    if (!std::isfinite(hour)) return 0.0f;
    // Floor makes negative hours wrap too: -3 becomes 21, and 25.5 becomes 1.5. Rounding can still
    // yield exactly 24 for a tiny negative hour, so callers must accept both ends of the range.
    return std::clamp(hour - std::floor(hour / 24.0f) * 24.0f, 0.0f, 24.0f);
}

TimeOfDayEvaluation TimeOfDayConfig::Evaluate(float hour) const {
    const float h = WrapHour(hour);
    // Pointers to this config's own members are sorted and returned, so the result must not
    // outlive the config.
    std::array<const TimeOfDayPhaseProfile*, 4> ordered{&Night, &Morning, &Day, &Evening};
    // A stable sort keeps Night, Morning, Day, Evening order among equal start hours; the loop
    // below then picks the last of them.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->StartHour < b->StartHour; });

    // Before every start hour the last profile, begun the day before, still holds.
    std::size_t current = ordered.size() - 1;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (ordered[i]->StartHour <= h) current = i;
    }
    const std::size_t next = (current + 1) % ordered.size();

    const float currentStart = ordered[current]->StartHour;
    float nextStart = ordered[next]->StartHour;
    // The next profile may begin on the following day. With the defaults at 21.5, Evening started
    // at 19 and Night's 0 becomes 24, so the transition is 2.5 / 5 = 0.5.
    if (nextStart <= currentStart) nextStart += 24.0f;
    // Handles an hour after midnight in a profile begun the day before: with a start of 20 and the
    // next at 5, hour 2 becomes 26 and the transition is 6 / 9.
    const float shifted = h < currentStart ? h + 24.0f : h;
    const float span = nextStart - currentStart;
    // A start of 24 followed by one of 0 gives a zero span, which would otherwise divide 0 by 0.
    const float transition = span == 0.0f ? 0.0f : std::clamp((shifted - currentStart) / span, 0.0f, 1.0f);
    return {ordered[current], ordered[next], transition};
}

void TimeOfDayConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    using namespace Engine;
    CycleDurationSeconds = ReadFloat(data, "CycleDurationSeconds", CycleDurationSeconds, context);
    InitialHour = ReadFloat(data, "InitialHour", InitialHour, context);
    FogStartDistance = ReadFloat(data, "FogStartDistance", FogStartDistance, context);
    FogEndDistance = ReadFloat(data, "FogEndDistance", FogEndDistance, context);

    bool complete = true;
    // Notes an absent profile and carries on, so the other profiles are still read. The target
    // serves as its own defaults.
    const auto profile = [&](const char* field, TimeOfDayPhaseProfile& target) {
        const nlohmann::json* object = ReadObject(data, field, context);
        if (!object) {
            complete = false;
            return;
        }
        target = ReadProfile(*object, target, context);
    };
    profile("Night", Night);
    profile("Morning", Morning);
    profile("Day", Day);
    profile("Evening", Evening);
    // One absent profile resets all four, along with the cycle length and initial hour read above;
    // the fog distances stay as read.
    if (!complete) ResetToDefaults();
    // Runs after the possible reset, so the limits hold whichever values were kept.
    ApplyLimits();
}

} // namespace Runtime::Environment
