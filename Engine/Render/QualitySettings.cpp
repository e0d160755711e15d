/*
 * Keeps the quality levels, the current index and the shadow resolution in effect in one static
 * state shared by all callers. Changes are range-checked or clamped, so the index always fits the
 * list. Listeners are told after the state is updated and can read the new values.
 */
#include "Engine/Render/QualitySettings.h"

#include <algorithm>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

std::vector<QualityLevel> DefaultLevels() {
    return {
        {"Low", false, 1024, 30.0f, 2, 1},
        {"Medium", true, 1024, 45.0f, 4, 1},
        {"High", true, 2048, 60.0f, 8, 1},
    };
}

struct QualityState {
    std::vector<QualityLevel> Levels = DefaultLevels();
    // Index and resolution must match the default list: entry 2 is "High" with 2048.
    int Current = 2;
    int AppliedShadowResolution = 2048;
};

QualityState& State() {
    static QualityState state;
    return state;
}

} // namespace

const std::vector<QualityLevel>& QualitySettings::Levels() { return State().Levels; }

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> names;
    for (const auto& level : State().Levels) names.push_back(level.Name);
    return names;
}

int QualitySettings::Count() { return static_cast<int>(State().Levels.size()); }
int QualitySettings::GetQualityLevel() { return State().Current; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    auto& s = State();
    if (index < 0 || index >= Count()) {
        Log::Error("QualitySettings: no quality level " + std::to_string(index) + " (there are " +
                   std::to_string(Count()) + ")");
        return;
    }
    // Choosing the current level again raises nothing but can apply a postponed resolution. Going
    // from "High" to "Low" without expensive changes keeps 2048; a second call for "Low" with them
    // sets 1024.
    const bool changed = index != s.Current;
    s.Current = index;
    if (applyExpensiveChanges) s.AppliedShadowResolution = s.Levels[static_cast<std::size_t>(index)].ShadowResolution;
    if (changed) LevelChanged().Raise(index);
}

int QualitySettings::IndexOf(std::string_view name) {
    const auto& levels = State().Levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].Name == name) return static_cast<int>(i);
    }
    Log::Error("QualitySettings: no quality level named '" + std::string(name) + "'");
    return -1;
}

// The reference holds only until SetLevels or Reset replaces the list.
const QualityLevel& QualitySettings::Current() { return State().Levels[static_cast<std::size_t>(State().Current)]; }
int QualitySettings::AppliedShadowResolution() { return State().AppliedShadowResolution; }

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
    if (levels.empty()) {
        Log::Error("QualitySettings: a list of quality levels needs at least one level");
        return;
    }
    auto& s = State();
    s.Levels = std::move(levels);
    // Count already sees the new list here: with two levels, a request for 5 becomes 1.
    s.Current = std::clamp(current, 0, Count() - 1);
    s.AppliedShadowResolution = s.Levels[static_cast<std::size_t>(s.Current)].ShadowResolution;
    // Raised even for an unchanged index, since the level behind it may differ.
    LevelChanged().Raise(s.Current);
}

Event<int>& QualitySettings::LevelChanged() {
    static Event<int> changed;
    return changed;
}

// Restores the defaults without raising LevelChanged; its listeners stay subscribed.
void QualitySettings::Reset() {
    auto& s = State();
    s = QualityState{};
}

} // namespace Engine
