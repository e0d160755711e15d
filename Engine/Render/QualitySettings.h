#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"

namespace Engine {

// One named quality level and what the renderer does at it.
struct QualityLevel {
    std::string Name;
    bool Shadows = true;
    int ShadowResolution = 2048;  // texels per side; an expensive change
    float ShadowDistance = 60.0f; // metres from the camera that receive sun shadows
    int PixelLightCount = 8;      // point lights per object
    int VSyncCount = 1;           // 0 off, 1 every refresh
};

// The quality levels by name and the current one. The defaults are "Low", "Medium" and
// "High" (0, 1, 2), starting at "High".
class QualitySettings {
public:
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    static int Count();
    static int GetQualityLevel();
    // An index outside the levels is logged and ignored. With applyExpensiveChanges
    // false the shadow resolution stays as it was until a later call applies it.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // -1 (logged) when no level has the name.
    static int IndexOf(std::string_view name);
    static const QualityLevel& Current();
    // The shadow resolution in effect (follows the last level applied with its
    // expensive changes).
    static int AppliedShadowResolution();

    // Replaces the levels (at least one; an empty list is logged and ignored).
    static void SetLevels(std::vector<QualityLevel> levels, int current);
    // Raised with the new index when the level changes.
    static Event<int>& LevelChanged();
    static void Reset();
};

} // namespace Engine
