/*
 * Checks two static functions that keep saved wave state consistent. The first rewrites a wave
 * record in place until it agrees with the director record, which has the last word, and reports
 * whether that was a real change. The second tells whether two director records differ in
 * something that matters. Both take plain records, so no scene or service is needed, and each runs
 * through a table whose row name appears in a failure.
 */
#include <gtest/gtest.h>

#include "Infrastructure/Services/Save/WaveSaveParticipant.h"

namespace {

using Infrastructure::Services::PlayerSaves::EnemySaveData;
using Infrastructure::Services::PlayerSaves::WaveDirectorSaveData;
using Infrastructure::Services::PlayerSaves::WaveSaveData;
using Infrastructure::Services::Save::WaveSaveParticipant;

WaveDirectorSaveData Director(bool hasState, int index, int phase, float countdown = 0) {
    WaveDirectorSaveData director;
    director.HasState = hasState;
    director.CurrentWaveIndex = index;
    director.Phase = phase;
    director.CountdownRemainingTime = countdown;
    return director;
}

// Both counts and the length of the enemy list come from alive, so they agree in every record
// built here. The enemies hold default values.
WaveSaveData Wave(bool hasState, int index, bool countdown, bool running, float time, int alive = 0) {
    WaveSaveData wave;
    wave.HasState = hasState;
    wave.CurrentWaveIndex = index;
    wave.IsCountdownInProgress = countdown;
    wave.IsWaveInProgress = running;
    wave.CountdownRemainingTime = time;
    wave.CurrentWaveSpawned = wave.CurrentWaveAlive = alive;
    for (int i = 0; i < alive; ++i) wave.Enemies->emplace_back(EnemySaveData{});
    return wave;
}

TEST(WaveSaveParticipant, RuleAWritesWhatTheDirectorRecordImplies) {
    struct Case {
        const char* Name;
        bool HasDirector;
        WaveDirectorSaveData Director;
        WaveSaveData Before;
        WaveSaveData After;
        bool Changed;
    };
    // In these rows phase 20 gives a countdown, 30 a running wave, and 40 or 25 neither. Enemies
    // are kept while the director has a usable state, even when the index moves from 2 to 3.
    // Without one the wave is blanked to index -1 with no enemies. A countdown of 12.5005 against
    // 12.5 is too close to be reported as a change.
    const Case cases[] = {
        {"countdown agrees", true, Director(true, 2, 20, 12.5f), Wave(true, 2, true, false, 12.5f),
         Wave(true, 2, true, false, 12.5f), false},
        {"countdown within a thousandth", true, Director(true, 2, 20, 12.5f), Wave(true, 2, true, false, 12.5005f),
         Wave(true, 2, true, false, 12.5f), false},
        {"running, zombies kept", true, Director(true, 1, 30), Wave(true, 1, false, false, 0, 3),
         Wave(true, 1, false, true, 0, 3), true},
        {"cleanup stops everything", true, Director(true, 1, 40), Wave(true, 1, false, true, 0, 2),
         Wave(true, 1, false, false, 0, 2), true},
        {"an unknown phase stops everything", true, Director(true, 1, 25, 4), Wave(true, 1, true, false, 4),
         Wave(true, 1, false, false, 0), true},
        {"another index", true, Director(true, 3, 20, 60), Wave(true, 2, false, true, 0, 1),
         Wave(true, 3, true, false, 60, 1), true},
        {"no director state clears the wave", true, Director(false, 0, 0), Wave(true, 2, false, true, 0, 4),
         Wave(false, -1, false, false, 0), true},
        {"no director record", false, {}, Wave(false, -1, false, false, 0), Wave(false, -1, false, false, 0), false},
        {"a negative index counts as none", true, Director(true, -1, 30), Wave(false, -1, false, false, 0, 1),
         Wave(false, -1, false, false, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The function edits its argument, so each row works on a copy. A row without a director
        // passes null.
        WaveSaveData wave = c.Before;
        EXPECT_EQ(WaveSaveParticipant::SynchronizeWaveWithDirector(c.HasDirector ? &c.Director : nullptr, wave), c.Changed);
        EXPECT_EQ(wave, c.After);
    }
}

TEST(WaveSaveParticipant, RuleBComparesWhatTheRestoreDependsOn) {
    const WaveDirectorSaveData base = [] {
        WaveDirectorSaveData d = Director(true, 2, 30);
        d.ScheduledWaveId = "day-2-night";
        d.WaveElapsedTime = 10.0f;
        d.CalendarDayOffset = 1;
        return d;
    }();
    struct Case {
        const char* Name;
        // Edits a copy of base, one field per row, so a failure points at that field. The lambdas
        // capture nothing, which lets them convert to a plain function pointer.
        void (*Change)(WaveDirectorSaveData&);
        bool Changed;
    };
    // Elapsed time has a tolerance: 10.0005 counts as 10, but 10.01 is a change. The row id is
    // compared with its case, so a capital D is enough to differ.
    const Case cases[] = {
        {"same", [](WaveDirectorSaveData&) {}, false},
        {"elapsed within a thousandth", [](WaveDirectorSaveData& d) { d.WaveElapsedTime += 0.0005f; }, false},
        {"elapsed", [](WaveDirectorSaveData& d) { d.WaveElapsedTime += 0.01f; }, true},
        {"row id", [](WaveDirectorSaveData& d) { d.ScheduledWaveId = "Day-2-night"; }, true},
        {"phase", [](WaveDirectorSaveData& d) { d.Phase = 40; }, true},
        {"day offset", [](WaveDirectorSaveData& d) { d.CalendarDayOffset = 0; }, true},
        {"entry progress is not compared", [](WaveDirectorSaveData& d) { d.EntryProgress->clear(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WaveDirectorSaveData other = base;
        c.Change(other);
        EXPECT_EQ(WaveSaveParticipant::DirectorStateChanged(&base, &other), c.Changed);
    }
    // Two absent records are equal; a record on one side alone is a change, whichever side has it.
    EXPECT_FALSE(WaveSaveParticipant::DirectorStateChanged(nullptr, nullptr));
    EXPECT_TRUE(WaveSaveParticipant::DirectorStateChanged(&base, nullptr));
    EXPECT_TRUE(WaveSaveParticipant::DirectorStateChanged(nullptr, &base));
}

} // namespace
