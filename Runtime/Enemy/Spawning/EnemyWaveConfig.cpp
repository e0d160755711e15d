/*
 * Holds the spawn list of one wave: loads it from JSON, edits it and answers questions about its
 * size and length. Entries are optional values, and an empty slot is kept in place so that indexes
 * stay the same, which is why each loop tests the slot first. Loading and the editing calls end by
 * validating all filled entries.
 */
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"

namespace Runtime::Enemy::Spawning {

// Empty slots and negative counts add nothing: counts 3, -2 and 5 give 8.
int EnemyWaveConfig::TotalEnemies() const {
    int total = 0;
    for (const auto& entry : Entries)
        if (entry) total += std::max(0, entry->count);
    return total;
}

// The time of the latest spawn over all entries. The first zombie comes at spawnTime itself, so
// four zombies from 10 at an interval of 2 end at 10 + 2 * 3 = 16. Entries may overlap, hence the
// maximum and not a sum.
float EnemyWaveConfig::Duration() const {
    float duration = 0.0f;
    for (const auto& entry : Entries) {
        if (!entry) continue;
        duration = std::max(duration, entry->spawnTime + entry->spawnInterval * static_cast<float>(std::max(0, entry->count - 1)));
    }
    return duration;
}

// Null means either an index out of range or an empty slot. The pointer refers into Entries, so
// adding, sorting or loading makes it unreliable.
const EnemyWaveEntry* EnemyWaveConfig::GetEntry(int index) const {
    if (index < 0 || index >= static_cast<int>(Entries.size())) return nullptr;
    const auto& entry = Entries[static_cast<std::size_t>(index)];
    return entry ? &*entry : nullptr;
}

void EnemyWaveConfig::AddSpawnEvent() {
    Entries.emplace_back(EnemyWaveEntry{});
    ValidateEntries();
}

void EnemyWaveConfig::DuplicateLast() {
    // Falls back to a default entry when there is nothing to copy, so the list always grows by
    // one.
    if (!Entries.empty() && Entries.back()) Entries.emplace_back(Entries.back()->Clone());
    else Entries.emplace_back(EnemyWaveEntry{});
    ValidateEntries();
}

void EnemyWaveConfig::SortByTime() {
    if (Entries.size() >= 2) {
        std::stable_sort(Entries.begin(), Entries.end(), [](const auto& a, const auto& b) {
            // Empty slots go to the end, and two empty ones compare as equal, which the sort
            // requires. Equal times are ordered by lane, and full ties keep their order.
            if (!a || !b) return a.has_value() && !b.has_value();
            if (a->spawnTime != b->spawnTime) return a->spawnTime < b->spawnTime;
            return a->laneIndex < b->laneIndex;
        });
    }
    ValidateEntries();
}

void EnemyWaveConfig::MarkDirty() { ValidateEntries(); }

// Does nothing for schedules without a calendar. Each entry is validated before it is clamped to
// the schedule.
void EnemyWaveConfig::ValidateSchedule(const ScheduledWave& schedule) {
    if (!schedule.UsesCalendar()) return;
    for (auto& entry : Entries) {
        if (!entry) continue;
        entry->Validate();
        entry->ClampToSchedule(schedule);
    }
}

void EnemyWaveConfig::ValidateEntries() {
    for (auto& entry : Entries)
        if (entry) entry->Validate();
}

void EnemyWaveConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Entries.clear();
    const nlohmann::json* entries = Engine::ReadArray(data, "Entries", context);
    if (entries != nullptr) {
        if (!entries->is_array()) context.Fail("Entries must be an array");
        for (const auto& item : *entries) {
            if (item.is_null()) {
                // A null item becomes an empty slot instead of being skipped, so later entries
                // keep their index from the file.
                Entries.emplace_back(std::nullopt);
                continue;
            }
            if (!item.is_object()) context.Fail("every entry must be an object or null");
            // A fresh entry supplies the fallback for each scalar field, so a field absent from
            // the JSON keeps its default.
            EnemyWaveEntry entry;
            entry.enemyTemplateOverride = Engine::ReadTemplate(item, "enemyTemplateOverride", context);
            entry.spawnTime = Engine::ReadFloat(item, "spawnTime", entry.spawnTime, context);
            entry.laneIndex = Engine::ReadInt(item, "laneIndex", entry.laneIndex, context);
            entry.count = Engine::ReadInt(item, "count", entry.count, context);
            entry.spawnInterval = Engine::ReadFloat(item, "spawnInterval", entry.spawnInterval, context);
            entry.useExplicitGameTime = Engine::ReadBool(item, "useExplicitGameTime", entry.useExplicitGameTime, context);
            entry.scheduledDayOffset = Engine::ReadInt(item, "scheduledDayOffset", entry.scheduledDayOffset, context);
            entry.scheduledHour = Engine::ReadFloat(item, "scheduledHour", entry.scheduledHour, context);
            if (const nlohmann::json* minutes = Engine::ReadArray(item, "scheduledSpawnOffsetsMinutes", context)) {
                for (const auto& value : *minutes) {
                    if (!value.is_number()) context.Fail("scheduledSpawnOffsetsMinutes must hold numbers");
                    entry.scheduledSpawnOffsetsMinutes.push_back(value.get<float>());
                }
            }
            Entries.emplace_back(std::move(entry));
        }
    }
    ValidateEntries();
}

} // namespace Runtime::Enemy::Spawning
