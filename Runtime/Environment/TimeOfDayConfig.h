#pragma once
#include <memory>

#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Environment/TimeOfDayPhaseProfile.h"

namespace Engine { class Material; }

namespace Runtime::Environment {

// Where an hour falls between two phase profiles.
struct TimeOfDayEvaluation {
    const TimeOfDayPhaseProfile* Current = nullptr;
    const TimeOfDayPhaseProfile* Next = nullptr;
    // 0 at Current's start hour, 1 at Next's.
    float Transition = 0.0f;
};

// The day: its length, the starting hour, the fog range and the four phase looks.
class TimeOfDayConfig final : public Engine::ConfigAsset {
public:
    static constexpr float MinimumCycleDurationSeconds = 10.0f;

    // Real seconds per game day at time scale 1.
    float CycleDurationSeconds = 240.0f;
    float InitialHour = 5.0f;
    // Optional; without it the scene's own sky material is used.
    std::shared_ptr<const Engine::Material> SkyboxMaterial;
    float FogStartDistance = 60.0f;
    float FogEndDistance = 105.0f;
    TimeOfDayPhaseProfile Night;
    TimeOfDayPhaseProfile Morning;
    TimeOfDayPhaseProfile Day;
    TimeOfDayPhaseProfile Evening;

    TimeOfDayConfig();

    // The shipped profiles, a 240 s day and 05:00 as the first hour; fog and sky stay.
    void ResetToDefaults();
    // The config's limits: day length at least 10 s, initial hour within 0..24, fog start
    // at least 0 and fog end at least start + 1.
    void ApplyLimits();

    // The profile the hour falls in, the one after it and how far between them.
    TimeOfDayEvaluation Evaluate(float hour) const;

    // Reads the fields; when any of the four profiles is missing all of them (and the day
    // length and initial hour) are reset to the defaults. Limits apply after reading.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

    // Wraps an hour into 0..24.
    static float WrapHour(float hour);
};

} // namespace Runtime::Environment
