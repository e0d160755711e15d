/*
 * Reads a wave schedule from JSON, repairs its rows and answers lookups by index or by id. Load
 * fills the rows, then runs Validate and CheckUniqueIds in that order. A null row is kept as an
 * empty slot, so the methods that walk the rows skip it while every other row keeps its index. An
 * overlap between calendar rows only logs a warning, but a shared id makes the load throw.
 */
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Resources/JsonFields.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"

namespace Runtime::Enemy::Spawning {
namespace {

// Empty text counts as blank too, because all_of is true for an empty range. The unsigned char
// matters: isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Accepts a name or a number, and a row without the field starts automatically. Names must match
// exactly, case included. No return follows the last Fail, so this relies on Fail never coming
// back.
WaveStartMode ReadStartMode(const nlohmann::json& row, Engine::AssetLoadContext& context) {
    if (!Engine::HasField(row, "StartMode")) return WaveStartMode::Automatic;
    const nlohmann::json& value = row.at("StartMode");
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "Automatic") return WaveStartMode::Automatic;
        if (name == "Manual") return WaveStartMode::Manual;
        if (name == "CalendarScheduled") return WaveStartMode::CalendarScheduled;
        if (name == "ManualCalendarScheduled") return WaveStartMode::ManualCalendarScheduled;
        context.Fail("unknown StartMode '" + name + "'");
    }
    const int number = Engine::ReadInt(row, "StartMode", 0, context);
    if (number == 0 || number == 10 || number == 20 || number == 30) return static_cast<WaveStartMode>(number);
    context.Fail("unknown StartMode " + std::to_string(number));
}

} // namespace

// Null means either an index outside the rows or an empty slot. The pointer refers into the
// vector, so it must not be kept across a change to ScheduledWaves.
const ScheduledWave* WaveScheduleConfig::GetEntry(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    const auto& row = ScheduledWaves[static_cast<std::size_t>(index)];
    return row ? &*row : nullptr;
}

int WaveScheduleConfig::FindIndex(const std::string& id) const {
    if (IsBlank(id) || ScheduledWaves.empty()) return -1;
    for (int i = 0; i < Count(); ++i) {
        const ScheduledWave* row = GetEntry(i);
        if (row && row->StableId() == id) return i;
    }
    return -1;
}

void WaveScheduleConfig::Validate() {
    // Remembers the last calendar row only. Automatic and manual rows in between are passed over,
    // so two calendar rows are compared even when they are not neighbours.
    const ScheduledWave* previousCalendar = nullptr;
    for (int i = 0; i < Count(); ++i) {
        auto& slot = ScheduledWaves[static_cast<std::size_t>(i)];
        if (!slot) continue;
        ScheduledWave& row = *slot;
        // Runs first because it may clamp the row's values, and the window checks below must see
        // the final ones.
        row.Validate();
        if (!row.UsesCalendar()) continue;
        // A window ending at hour 30 followed by one starting at 28 is reported; a start at
        // exactly 30 is not.
        if (previousCalendar && row.StartAbsoluteHour() < previousCalendar->EndAbsoluteHour())
            Engine::Log::Warning(AssetName() + ": wave " + std::to_string(i + 1) +
                                 " starts before the previous scheduled wave ends.");
        previousCalendar = &row;
        if (row.Wave) row.Wave->ValidateSchedule(row);
    }
}

void WaveScheduleConfig::CheckUniqueIds() const {
    std::map<std::string, int> seen;
    for (int i = 0; i < Count(); ++i) {
        const ScheduledWave* row = GetEntry(i);
        if (!row) continue;
        const std::string id = row->StableId();
        // emplace leaves an existing entry alone, so on a clash it->second is still the first row
        // with that id. Indexes 1 and 4 are reported as rows 2 and 5.
        const auto [it, added] = seen.emplace(id, i);
        if (!added)
            throw Engine::ConfigAssetError(AssetName(), "rows " + std::to_string(it->second + 1) + " and " +
                                                            std::to_string(i + 1) + " share the id '" + id +
                                                            "'; give each row its own Id");
    }
}

void WaveScheduleConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    StartAutomatically = Engine::ReadBool(data, "StartAutomatically", StartAutomatically, context);
    // Without this, loading into the same object again would append the rows to the old ones.
    ScheduledWaves.clear();
    if (const nlohmann::json* rows = Engine::ReadArray(data, "ScheduledWaves", context)) {
        for (const auto& item : *rows) {
            if (item.is_null()) {
                // The empty slot holds the place, since dropping it would shift the wave index of
                // every later row.
                ScheduledWaves.emplace_back(std::nullopt);
                continue;
            }
            if (!item.is_object()) context.Fail("every row of ScheduledWaves must be an object or null");
            ScheduledWave row;
            row.Id = Engine::ReadString(item, "Id", row.Id, context);
            // Each row keeps its own copy of the wave, since calendar rows clamp its entries.
            if (auto wave = Engine::ReadAsset<EnemyWaveConfig>(item, "Wave", context))
                row.Wave = std::make_shared<EnemyWaveConfig>(*wave);
            row.StartMode = ReadStartMode(item, context);
            row.CountdownDuration = Engine::ReadFloat(item, "CountdownDuration", row.CountdownDuration, context);
            row.StartDay = Engine::ReadInt(item, "StartDay", row.StartDay, context);
            row.StartHour = Engine::ReadFloat(item, "StartHour", row.StartHour, context);
            row.EndDay = Engine::ReadInt(item, "EndDay", row.EndDay, context);
            row.EndHour = Engine::ReadFloat(item, "EndHour", row.EndHour, context);
            ScheduledWaves.emplace_back(std::move(row));
        }
    }
    // Must come before the id check, because validation fills blank ids and the check has to
    // compare the filled ones.
    Validate();
    CheckUniqueIds();
}

} // namespace Runtime::Enemy::Spawning
