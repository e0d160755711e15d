/*
 * Holds the plain values that the controller blends between two phases. Each profile gives the
 * look at its own StartHour, and the hours after it move towards the next profile.
 */
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Runtime/Environment/TimeOfDayPhase.h"

namespace Runtime::Environment {

// The look of one phase of the day: sun, ambient light, fog and sky from StartHour on.
struct TimeOfDayPhaseProfile {
    TimeOfDayPhase Phase = TimeOfDayPhase::Day;
    // Also the hour the controller's preview methods jump to.
    float StartHour = 0.0f;
    glm::vec4 SunColor{1.0f};
    float SunIntensity = 1.0f;
    // Turned into a quaternion before blending, so the sun takes the rotation between two profiles
    // rather than blending each angle.
    glm::vec3 SunEulerAngles{0.0f};
    glm::vec4 AmbientSkyColor{1.0f};
    glm::vec4 AmbientEquatorColor{1.0f};
    glm::vec4 AmbientGroundColor{1.0f};
    glm::vec4 FogColor{1.0f};
    float FogDensity = 0.0f;
    glm::vec4 SkyTint{1.0f};
    float SkyExposure = 1.0f;
    float NightSkyBlend = 0.0f;

    TimeOfDayPhaseProfile() = default;
    // Several neighbouring parameters share a type, so swapped colours would still compile; keep
    // to the order of the fields.
    TimeOfDayPhaseProfile(TimeOfDayPhase phase, float startHour, const glm::vec4& sunColor, float sunIntensity,
                          const glm::vec3& sunEulerAngles, const glm::vec4& ambientSkyColor,
                          const glm::vec4& ambientEquatorColor, const glm::vec4& ambientGroundColor,
                          const glm::vec4& fogColor, float fogDensity, const glm::vec4& skyTint, float skyExposure,
                          float nightSkyBlend)
        : Phase(phase), StartHour(startHour), SunColor(sunColor), SunIntensity(sunIntensity),
          SunEulerAngles(sunEulerAngles), AmbientSkyColor(ambientSkyColor), AmbientEquatorColor(ambientEquatorColor),
          AmbientGroundColor(ambientGroundColor), FogColor(fogColor), FogDensity(fogDensity), SkyTint(skyTint),
          SkyExposure(skyExposure), NightSkyBlend(nightSkyBlend) {}
};

} // namespace Runtime::Environment
