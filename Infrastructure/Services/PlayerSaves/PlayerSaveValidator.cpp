/*
 * Checks a whole player save tree against the current schema version and the game's rules, and
 * throws Engine::InvalidDataError at the first broken one, with the path of the field in its
 * message. ValidateOrThrow compares the version, then has the structure checked, because the rule
 * functions dereference required records and lists without asking again. The rules then run one
 * section at a time, most of them sharing one set of world object ids, so that an id used in two
 * different lists is caught. Records inside lists are beyond the structure pass, so the rules that
 * read them check their required members first. A last sweep visits the whole tree for numbers
 * that are not finite. Nothing in the tree is changed.
 */
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"

#include <cmath>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveFields.h"
#include "Infrastructure/Services/PlayerSaves/SavePath.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {
namespace {

using IdSet = std::set<std::string>;

// The templates FiniteNonNegative and FinitePositive call Text with whatever number type they were
// given, and overload resolution picks the formatting.
std::string Text(int value) { return std::to_string(value); }
std::string Text(float value) { return ShortestNumberText(value); }

std::string Entry(const std::string& list, std::size_t index) { return list + "[" + std::to_string(index) + "]"; }

// The rule is a predicate without a full stop, since the path goes before it and the stop after
// it: "Calendar" and "hour must be in [0, 24)" give "Player save field 'Calendar' hour must be in
// [0, 24)."
[[noreturn]] void Fail(const std::string& path, const std::string& rule) {
    throw Engine::InvalidDataError("Player save field '" + path + "' " + rule + ".");
}

[[noreturn]] void FailRequired(const std::string& path) {
    throw Engine::InvalidDataError("Player save required field '" + path + "' is null.");
}

// Guards a dereference: after it returns, the caller may use *value. It looks at presence only, so
// an empty list passes.
template <class T>
void Required(const std::optional<T>& value, const std::string& path) {
    if (!value) FailRequired(path);
}

void AtLeast(int value, int minimum, const std::string& path) {
    if (value < minimum) Fail(path, "must be at least " + Text(minimum) + ", but was " + Text(value));
}

void NotBlank(const NullableString& value, const std::string& path) {
    if (IsBlank(value)) Fail(path, "cannot be empty");
}

// Ids are unique only within the set the caller passes. Sharing one set between lists makes them
// unique across those lists, while a fresh set starts a separate id space.
void UniqueId(const NullableString& id, IdSet& seen, const std::string& path) {
    // Has to come first, because the next line dereferences id and a null one must have been
    // rejected by then.
    NotBlank(id, path);
    if (!seen.insert(*id).second) Fail(path, "duplicates id '" + *id + "'");
}

// Quality is a closed range: 0, 1 and 2 pass, while -1 and 3 fail.
void Quality(int value, const std::string& path) {
    if (value < 0 || value > 2) Fail(path, "must be between 0 and 2, but was " + Text(value));
}

template <class T>
void Finite(T value, const std::string& path) {
    if (!std::isfinite(value)) Fail(path, "must be finite");
}

template <class T>
void FiniteNonNegative(T value, const std::string& path) {
    // NaN must be turned away here, because NaN < 0 is false and the sign test below would let it
    // through.
    Finite(value, path);
    if (value < 0) Fail(path, "cannot be negative, but was " + Text(value));
}

template <class T>
void FinitePositive(T value, const std::string& path) {
    Finite(value, path);
    if (!(value > 0)) Fail(path, "must be positive, but was " + Text(value));
}

void Position(const SerializableVector3& value, const std::string& path) {
    Finite(value.X, path + ".X");
    Finite(value.Y, path + ".Y");
    Finite(value.Z, path + ".Z");
}

void Rotation(const SerializableQuaternion& value, const std::string& path) {
    Finite(value.X, path + ".X");
    Finite(value.Y, path + ".Y");
    Finite(value.Z, path + ".Z");
    Finite(value.W, path + ".W");
}

// The members the field list marks as required, checked on one record: each is present,
// and a list marked with entries has none missing. Walks only the record's own members
// unless descending, in which case present required records are walked too (the structure
// pass of the root). Lists are never entered: their entries are the rules' business.
class RequiredMembers {
public:
    // Both does the two checks in a single walk, which suits one record. The root takes Presence
    // and Entries as two walks, so that a missing list anywhere is reported before a missing
    // entry.
    enum class Pass { Presence, Entries, Both };

    RequiredMembers(Pass pass, bool descend) : pass_(pass), descend_(descend) {}

    // The path given here is put before whatever the walk finds, so a record deep in the tree
    // still reports its full place in the save.
    template <class R>
    void Check(const R& record, const std::string& path) {
        base_ = path;
        Fields::Visit(record, *this);
    }

    // Members visited without a presence mark land here and are accepted as they are, null or not.
    // They are not descended into either.
    template <class T>
    void operator()(const char*, const T&) {}

    template <class T>
    void operator()(const char* name, const std::optional<T>& member, Fields::Presence presence) {
        SavePathScope scope(path_, name);
        // The Entries pass alone steps over a missing member, as reporting that is the task of the
        // Presence pass. In the other two modes a missing member ends the walk with an exception.
        if (pass_ != Pass::Entries && !member) FailRequired(Path());
        if (!member) return;
        // Chosen at compile time, because a list offers size and indexing while a record must go
        // to Fields::Visit, and neither branch would suit the other kind.
        if constexpr (IsList<T>::value) {
            if (pass_ != Pass::Presence && presence == Fields::WithEntries) {
                for (std::size_t i = 0; i < member->size(); ++i) {
                    if (!(*member)[i]) {
                        throw Engine::InvalidDataError("Player save required entry '" + Entry(Path(), i) + "' is null.");
                    }
                }
            }
        } else if (descend_) {
            // The same visitor is handed on, so path_ keeps the outer members while the nested
            // record is walked.
            Fields::Visit(*member, *this);
        }
    }

private:
    template <class T>
    struct IsList : std::false_type {};
    template <class T>
    struct IsList<std::vector<T>> : std::true_type {};

    // Joins the two halves with a dot only when both exist. With base_ "BioRoots[0]" and the
    // member ProcessingJobs the result is "BioRoots[0].ProcessingJobs"; for the root, base_ is
    // empty and the inner path stands alone.
    std::string Path() const {
        const std::string inner = path_.ToString();
        if (base_.empty()) return inner;
        return inner.empty() ? base_ : base_ + "." + inner;
    }

    Pass pass_;
    bool descend_;
    // Set by Check; path_ holds just the members entered since then.
    std::string base_;
    SavePath path_;
};

// For records held in lists, which the structure pass does not enter. It does not descend, so
// members of a nested record need a call of their own, as ValidateInventory makes for a bioroot's
// OutputStorage.
template <class R>
void RequireMembers(const R& record, const std::string& path) {
    RequiredMembers(RequiredMembers::Pass::Both, false).Check(record, path);
}

// The inventory rules; the slot list's path is P.Slots whatever the list is called.
void ValidateSlots(int selectedSlotIndex, const NullableList<InventorySlotSaveData>& slots, const std::string& path) {
    AtLeast(selectedSlotIndex, 0, path + ".SelectedSlotIndex");
    std::set<int> indexes;
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const auto& slot = *(*slots)[i];
        const std::string entry = Entry(path + ".Slots", i);
        AtLeast(slot.SlotIndex, 0, entry + ".SlotIndex");
        if (!indexes.insert(slot.SlotIndex).second) {
            Fail(entry + ".SlotIndex", "duplicates slot index " + Text(slot.SlotIndex));
        }
        NotBlank(slot.ItemId, entry + ".ItemId");
        AtLeast(slot.Amount, 1, entry + ".Amount");
        Quality(slot.Quality, entry + ".Quality");
    }
}

// The root inventory and each bioroot's output storage both come through here. The two checks at
// the top make the slot list safe to dereference even when the inventory sits inside a list entry.
void ValidateInventory(const Nullable<InventorySaveData>& inventory, const std::string& path) {
    Required(inventory, path);
    RequireMembers(*inventory, path);
    ValidateSlots(inventory->SelectedSlotIndex, inventory->Slots, path);
}

// A bioroot job's pending outputs are a bare slot list checked as an inventory's would be,
// so its paths read ...PendingOutputs.Slots; the field list cannot say that for it.
void ValidatePendingOutputs(const NullableList<InventorySlotSaveData>& slots, const std::string& path) {
    const std::string slotsPath = path + ".Slots";
    Required(slots, slotsPath);
    for (std::size_t i = 0; i < slots->size(); ++i) {
        if (!(*slots)[i]) throw Engine::InvalidDataError("Player save required entry '" + Entry(slotsPath, i) + "' is null.");
    }
    // A bare slot list has no selected slot, so 0 is passed as a value that meets the selected
    // index rule and leaves just the slots to be checked.
    ValidateSlots(0, slots, path);
}

// The phase is stored as a plain int, so a save can hold any number. A new phase constant has to
// be added here, or saves in that phase are refused, and also to ValidateWaveAgreement if it
// restricts the spawner flags.
bool IsWavePhase(int phase) {
    switch (phase) {
    case PlayerSaveValidator::WavePhaseNone:
    case PlayerSaveValidator::WavePhaseWaitingForStart:
    case PlayerSaveValidator::WavePhaseCountdown:
    case PlayerSaveValidator::WavePhaseInProgress:
    case PlayerSaveValidator::WavePhasePostCleanup:
    case PlayerSaveValidator::WavePhaseCompleted:
        return true;
    default:
        return false;
    }
}

// The ranges hold in every phase; the recipe, result and positive duration rules apply only when
// the phase is not 0. With Phase 0, a Duration and RemainingTime of 0 pass, but with Phase 10 the
// same Duration fails.
void ValidateProcess(const SeedBreedingProcessSaveData& process, const std::string& path) {
    if (process.Phase != 0 && process.Phase != 10 && process.Phase != 20) {
        Fail(path + ".Phase", "contains unknown phase " + Text(process.Phase));
    }
    AtLeast(process.ResultAmount, 0, path + ".ResultAmount");
    Quality(process.ResultQuality, path + ".ResultQuality");
    FiniteNonNegative(process.Duration, path + ".Duration");
    FiniteNonNegative(process.RemainingTime, path + ".RemainingTime");
    // Both times are known to be finite by now. A NaN would make this comparison false and slip
    // past it.
    if (process.RemainingTime > process.Duration) Fail(path + ".RemainingTime", "cannot exceed the process duration");
    if (process.Phase == 0) return;
    FinitePositive(process.Duration, path + ".Duration");
    const bool noRecipe = IsBlank(process.RecipeId);
    const bool noResult = IsBlank(process.ResultItemId);
    // The two blanks must agree. A recipe with no result item fails, and so does a result item
    // with no recipe; both set or both blank go on to the amount check.
    if (noRecipe != noResult) {
        Fail(path + ".ResultItemId",
             "must be set together with recipe id, or both must be empty for a no-result breeding attempt");
    }
    // The amount follows the result: a no-result attempt needs exactly 0, and a named result item
    // needs at least 1.
    if (noResult) {
        if (process.ResultAmount != 0) Fail(path + ".ResultAmount", "must be 0 for a no-result breeding attempt");
    } else {
        AtLeast(process.ResultAmount, 1, path + ".ResultAmount");
    }
}

// Every number the rules above do not look at must still be finite: JSON cannot hold the
// others, so writing them would make the file unreadable.
class FiniteSweep {
public:
    // Presence marks do not matter to the sweep, so marked members join the unmarked ones in the
    // overload below.
    template <class T>
    void operator()(const char* name, const T& value, Fields::Presence) {
        (*this)(name, value);
    }
    template <class T>
    void operator()(const char* name, const T& value) {
        SavePathScope scope(path_, name);
        Value(value);
    }

    template <class R>
    void Record(const R& record) { Fields::Visit(record, *this); }

private:
    // Integers, booleans and text have no non-finite values; these empty overloads end the
    // recursion for them.
    void Value(int) {}
    void Value(bool) {}
    void Value(const std::string&) {}
    void Value(float value) { Check(value); }
    void Value(double value) { Check(value); }

    // A null is passed over, since it holds no number to write. Whether it may be null at all is
    // settled by the structure pass and the rules.
    template <class T>
    void Value(const std::optional<T>& value) {
        if (value) Value(*value);
    }

    // Unlike RequiredMembers, the sweep does enter lists, adding the index to the path so that the
    // message points at the entry.
    template <class T>
    void Value(const std::vector<T>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SavePathScope scope(path_, i);
            Value(list[i]);
        }
    }

    template <class R>
        requires Fields::Record<R>
    void Value(const R& record) {
        Fields::Visit(record, *this);
    }

    template <class T>
    void Check(T value) {
        if (!std::isfinite(value)) Fail(path_.ToString(), "must be finite");
    }

    SavePath path_;
};

// Structure: every record and list the field list marks as required, in its order, then
// every list marked with entries for missing entries, before any rule reads them.
void ValidateStructure(const PlayerSaveData& data) {
    RequiredMembers(RequiredMembers::Pass::Presence, true).Check(data, "");
    RequiredMembers(RequiredMembers::Pass::Entries, true).Check(data, "");
}

// Quest ids have their own set and may equal a world object's id. A step index of -1 is allowed,
// but -2 is not.
void ValidateQuests(const PlayerSaveData& data) {
    IdSet questIds;
    for (std::size_t i = 0; i < data.QuestProgress->size(); ++i) {
        const auto& quest = *(*data.QuestProgress)[i];
        const std::string entry = Entry("QuestProgress", i);
        UniqueId(quest.QuestId, questIds, entry + ".QuestId");
        AtLeast(quest.CurrentStepIndex, -1, entry + ".CurrentStepIndex");
        AtLeast(quest.CurrentStepProgress, 0, entry + ".CurrentStepProgress");
        if (quest.IsCompleted && !quest.IsStarted) Fail(entry, "cannot be completed when it was never started");
    }
}

void ValidatePlantPots(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.PlantPots->size(); ++i) {
        const auto& pot = *(*data.PlantPots)[i];
        const std::string entry = Entry("PlantPots", i);
        UniqueId(pot.ObjectId, worldIds, entry + ".ObjectId");
        FiniteNonNegative(pot.GrowthElapsedTime, entry + ".GrowthElapsedTime");
        Quality(pot.SeedQuality, entry + ".SeedQuality");
        // The plant item matters only once a seed is in the pot; an empty pot may leave it blank.
        // Its growth time and seed quality must be in range either way.
        if (pot.HasSeed) NotBlank(pot.GrownPlantItemId, entry + ".GrownPlantItemId");
        if (pot.IsReadyToHarvest && !pot.HasSeed) Fail(entry, "cannot be ready to harvest without a seed");
    }
}

void ValidatePlantPlaces(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.PlantPlaces->size(); ++i) {
        const auto& place = *(*data.PlantPlaces)[i];
        const std::string entry = Entry("PlantPlaces", i);
        UniqueId(place.ObjectId, worldIds, entry + ".ObjectId");
        FiniteNonNegative(place.PlantHealth, entry + ".PlantHealth");
        Quality(place.PlantQuality, entry + ".PlantQuality");
        // An empty place may have a blank plant item, though its health and quality are still
        // checked.
        if (place.IsOccupied) NotBlank(place.PlantItemId, entry + ".PlantItemId");
    }
}

void ValidateWorldItems(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.WorldItems->size(); ++i) {
        const auto& item = *(*data.WorldItems)[i];
        const std::string entry = Entry("WorldItems", i);
        UniqueId(item.ObjectId, worldIds, entry + ".ObjectId");
        NotBlank(item.ItemId, entry + ".ItemId");
        AtLeast(item.Amount, 1, entry + ".Amount");
        Quality(item.Quality, entry + ".Quality");
        Position(item.Position, entry + ".Position");
        Rotation(item.Rotation, entry + ".Rotation");
    }
}

void ValidateGrassCutters(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.GrassCutters->size(); ++i) {
        const auto& cutter = *(*data.GrassCutters)[i];
        const std::string entry = Entry("GrassCutters", i);
        UniqueId(cutter.ObjectId, worldIds, entry + ".ObjectId");
        AtLeast(cutter.LaneIndex, 0, entry + ".LaneIndex");
        Position(cutter.Position, entry + ".Position");
        Rotation(cutter.Rotation, entry + ".Rotation");
    }
}

void ValidateBioRoots(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.BioRoots->size(); ++i) {
        const auto& machine = *(*data.BioRoots)[i];
        const std::string entry = Entry("BioRoots", i);
        UniqueId(machine.ObjectId, worldIds, entry + ".ObjectId");
        // Must come before the job count is compared: a negative capacity cast to std::size_t
        // would become a huge number, and any number of jobs would fit.
        AtLeast(machine.ProcessingCapacity, 1, entry + ".ProcessingCapacity");
        // The structure pass stops at the BioRoots list, so the machine's own required members are
        // checked here, before ProcessingJobs is dereferenced.
        RequireMembers(machine, entry);
        const std::string jobsPath = entry + ".ProcessingJobs";
        if (machine.ProcessingJobs->size() > static_cast<std::size_t>(machine.ProcessingCapacity)) {
            Fail(jobsPath, "contains more jobs than the saved processing capacity");
        }
        ValidateInventory(machine.OutputStorage, entry + ".OutputStorage");
        for (std::size_t j = 0; j < machine.ProcessingJobs->size(); ++j) {
            const auto& job = *(*machine.ProcessingJobs)[j];
            const std::string jobPath = Entry(jobsPath, j);
            NotBlank(job.MaterialItemId, jobPath + ".MaterialItemId");
            AtLeast(job.InputAmount, 1, jobPath + ".InputAmount");
            FinitePositive(job.Duration, jobPath + ".Duration");
            FiniteNonNegative(job.RemainingTime, jobPath + ".RemainingTime");
            // Equal times are fine, as for a job with no progress yet: 30 of 30 passes, 31 of 30
            // fails.
            if (job.RemainingTime > job.Duration) {
                Fail(jobPath + ".RemainingTime", "cannot exceed the processing duration");
            }
            ValidatePendingOutputs(job.PendingOutputs, jobPath + ".PendingOutputs");
        }
    }
}

void ValidateSimpleDoors(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.SimpleDoors->size(); ++i) {
        UniqueId((*data.SimpleDoors)[i]->ObjectId, worldIds, Entry("SimpleDoors", i) + ".ObjectId");
    }
}

void ValidateHouseDoor(const PlayerSaveData& data) {
    const auto& door = *data.MainDoor;
    // Without state the door's other fields carry no rule here; its numbers are still covered by
    // the final sweep.
    if (!door.HasState) return;
    FiniteNonNegative(door.CurrentHealth, "MainDoor.CurrentHealth");
    if (door.IsBroken && !door.IsOpen) Fail("MainDoor", "cannot be broken while closed");
}

void ValidateWaveDirector(const PlayerSaveData& data) {
    const auto& director = *data.WaveDirector;
    AtLeast(director.CurrentWaveIndex, -1, "WaveDirector.CurrentWaveIndex");
    AtLeast(director.CalendarDayOffset, 0, "WaveDirector.CalendarDayOffset");
    FiniteNonNegative(director.CountdownRemainingTime, "WaveDirector.CountdownRemainingTime");
    FiniteNonNegative(director.WaveElapsedTime, "WaveDirector.WaveElapsedTime");
    if (!std::isfinite(director.RecoveryNotBeforeAbsoluteHour) || director.RecoveryNotBeforeAbsoluteHour < 0) {
        Fail("WaveDirector.RecoveryNotBeforeAbsoluteHour", "must be finite and non-negative");
    }
    if (!IsWavePhase(director.Phase)) Fail("WaveDirector.Phase", "contains unknown phase " + Text(director.Phase));
    // The looser limits above apply to every director. One with state must also have a real wave,
    // so index -1 stops being valid, and a phase other than WavePhaseNone.
    if (director.HasState) {
        AtLeast(director.CurrentWaveIndex, 0, "WaveDirector.CurrentWaveIndex");
        if (director.Phase == PlayerSaveValidator::WavePhaseNone) Fail("WaveDirector.Phase", "cannot be None");
    }
    // Entry indexes need not be in order or without gaps, but two progress records for one index
    // would leave its spawned count ambiguous.
    std::set<int> entryIndexes;
    for (std::size_t i = 0; i < director.EntryProgress->size(); ++i) {
        const auto& progress = *(*director.EntryProgress)[i];
        const std::string entry = Entry("WaveDirector.EntryProgress", i);
        AtLeast(progress.EntryIndex, 0, entry + ".EntryIndex");
        if (!entryIndexes.insert(progress.EntryIndex).second) {
            Fail(entry + ".EntryIndex", "duplicates entry index " + Text(progress.EntryIndex));
        }
        AtLeast(progress.SpawnedCount, 0, entry + ".SpawnedCount");
    }
}

void ValidateWaveSpawner(const PlayerSaveData& data) {
    const auto& wave = *data.Wave;
    AtLeast(wave.CurrentWaveIndex, -1, "Wave.CurrentWaveIndex");
    AtLeast(wave.CurrentWaveSpawned, 0, "Wave.CurrentWaveSpawned");
    AtLeast(wave.CurrentWaveDefeated, 0, "Wave.CurrentWaveDefeated");
    AtLeast(wave.CurrentWaveAlive, 0, "Wave.CurrentWaveAlive");
    FiniteNonNegative(wave.CountdownRemainingTime, "Wave.CountdownRemainingTime");
    if (wave.HasState) AtLeast(wave.CurrentWaveIndex, 0, "Wave.CurrentWaveIndex");
    if (wave.IsWaveInProgress && wave.IsCountdownInProgress) {
        Fail("Wave", "cannot be in countdown and in progress simultaneously");
    }
    // This and the next check are implied by the sum below, as neither count is negative, but they
    // name the exact field at fault. With 5 spawned, 3 defeated and 3 alive, both pass and the sum
    // of 6 fails.
    if (wave.CurrentWaveDefeated > wave.CurrentWaveSpawned) {
        Fail("Wave.CurrentWaveDefeated", "cannot exceed the spawned count");
    }
    if (wave.CurrentWaveAlive > wave.CurrentWaveSpawned) {
        Fail("Wave.CurrentWaveAlive", "cannot exceed the spawned count");
    }
    // In 64 bits: both counts may be near the int limit.
    if (static_cast<long long>(wave.CurrentWaveDefeated) + wave.CurrentWaveAlive > wave.CurrentWaveSpawned) {
        Fail("Wave", "defeated plus alive enemies cannot exceed the spawned count");
    }
    // The cast is sound because a negative alive count was rejected above. An empty enemy list
    // therefore requires an alive count of 0.
    if (static_cast<std::size_t>(wave.CurrentWaveAlive) != wave.Enemies->size()) {
        Fail("Wave.CurrentWaveAlive", "does not match the saved enemy list");
    }
    // Enemies have their own id set, so an enemy may share an id with an object in the world
    // lists.
    IdSet enemyIds;
    for (std::size_t i = 0; i < wave.Enemies->size(); ++i) {
        const auto& enemy = *(*wave.Enemies)[i];
        const std::string entry = Entry("Wave.Enemies", i);
        UniqueId(enemy.ObjectId, enemyIds, entry + ".ObjectId");
        AtLeast(enemy.LaneIndex, 0, entry + ".LaneIndex");
        AtLeast(enemy.PathIndex, 0, entry + ".PathIndex");
        FinitePositive(enemy.Health, entry + ".Health");
        Position(enemy.Position, entry + ".Position");
        Rotation(enemy.Rotation, entry + ".Rotation");
    }
}

// Compares two records that each passed their own rules, so it must run after both. If either has
// no state there is nothing to compare, and any difference is accepted.
void ValidateWaveAgreement(const PlayerSaveData& data) {
    const auto& director = *data.WaveDirector;
    const auto& wave = *data.Wave;
    if (!director.HasState || !wave.HasState) return;
    const std::string both = "WaveDirector/Wave";
    if (director.CurrentWaveIndex != wave.CurrentWaveIndex) Fail(both, "contains different current wave indexes");
    switch (director.Phase) {
    case PlayerSaveValidator::WavePhaseWaitingForStart:
    case PlayerSaveValidator::WavePhasePostCleanup:
    case PlayerSaveValidator::WavePhaseCompleted:
        if (wave.IsCountdownInProgress || wave.IsWaveInProgress) {
            Fail(both, "inactive director phase contains active spawner flags");
        }
        break;
    case PlayerSaveValidator::WavePhaseCountdown:
        if (!wave.IsCountdownInProgress || wave.IsWaveInProgress) {
            Fail(both, "countdown phase does not match the spawner state");
        }
        // The two timers are kept separately, so a small drift is allowed: 5.0 against 5.005
        // passes, 5.0 against 5.02 fails.
        if (std::fabs(director.CountdownRemainingTime - wave.CountdownRemainingTime) > 0.01f) {
            Fail(both, "contains different countdown times");
        }
        break;
    case PlayerSaveValidator::WavePhaseInProgress:
        if (!wave.IsWaveInProgress || wave.IsCountdownInProgress) {
            Fail(both, "active phase does not match the spawner state");
        }
        break;
    default:
        break;
    }
}

void ValidatePlayer(const PlayerSaveData& data) {
    if (!data.Player->HasTransform) return;
    Position(data.Player->Position, "Player.Position");
    Rotation(data.Player->Rotation, "Player.Rotation");
}

void ValidateCalendar(const PlayerSaveData& data) {
    AtLeast(data.Calendar->DayIndex, 1, "Calendar.DayIndex");
    Finite(data.Calendar->Hour, "Calendar.Hour");
    // The upper end is open: 23.99 passes and 24 fails, as midnight is hour 0 of the next day.
    if (data.Calendar->Hour < 0 || data.Calendar->Hour >= 24) Fail("Calendar", "hour must be in [0, 24)");
}

// A defeat day of 0 is accepted while the run goes on; once the game is over, it must be at least
// 1, the lowest day the calendar allows.
void ValidateRunState(const PlayerSaveData& data) {
    AtLeast(data.RunState->DefeatDayIndex, 0, "RunState.DefeatDayIndex");
    if (data.RunState->IsGameOver) AtLeast(data.RunState->DefeatDayIndex, 1, "RunState.DefeatDayIndex");
}

// Item ids are unique within one list only, so the same item may be both pending and delivered. A
// line needs an amount of at least 1, whereas a stock line may have 0 remaining.
void ValidateDeliveryLines(const NullableList<MerchantDeliveryItemSaveData>& lines, const std::string& path) {
    IdSet ids;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const auto& line = *(*lines)[i];
        const std::string entry = Entry(path, i);
        UniqueId(line.ItemId, ids, entry + ".ItemId");
        AtLeast(line.Amount, 1, entry + ".Amount");
    }
}

void ValidateShop(const PlayerSaveData& data) {
    const auto& shop = *data.Shop;
    AtLeast(shop.Coins, 0, "Shop.Coins");
    AtLeast(shop.LastRestockDay, 0, "Shop.LastRestockDay");
    AtLeast(shop.ScheduledDeliveryDay, 0, "Shop.ScheduledDeliveryDay");
    IdSet stockIds;
    for (std::size_t i = 0; i < shop.Stock->size(); ++i) {
        const auto& line = *(*shop.Stock)[i];
        const std::string entry = Entry("Shop.Stock", i);
        UniqueId(line.ItemId, stockIds, entry + ".ItemId");
        AtLeast(line.Remaining, 0, entry + ".Remaining");
    }
    ValidateDeliveryLines(shop.PendingDelivery, "Shop.PendingDelivery");
    ValidateDeliveryLines(shop.DeliveredCargo, "Shop.DeliveredCargo");
    // Compares two yes-or-no facts: a day is set, and goods are waiting. Day 3 with no goods
    // fails, and so does day 0 with goods; day 0 with no goods passes.
    if ((shop.ScheduledDeliveryDay != 0) != !shop.PendingDelivery->empty()) {
        Fail("Shop", "pending delivery and scheduled delivery day must exist together");
    }
}

void ValidatePlacedPots(const PlayerSaveData& data, IdSet& worldIds) {
    for (std::size_t i = 0; i < data.PlacedPots->size(); ++i) {
        const auto& placed = *(*data.PlacedPots)[i];
        const std::string entry = Entry("PlacedPots", i);
        UniqueId(placed.ObjectId, worldIds, entry + ".ObjectId");
        // Needed before PotState is dereferenced below, since placed pots are list entries that
        // the structure pass did not look into.
        RequireMembers(placed, entry);
        Position(placed.Position, entry + ".Position");
        Rotation(placed.Rotation, entry + ".Rotation");
        FiniteNonNegative(placed.PotState->GrowthElapsedTime, entry + ".PotState.GrowthElapsedTime");
        Quality(placed.PotState->SeedQuality, entry + ".PotState.SeedQuality");
    }
}

// Processes report on the workbench's own paths.
void ValidateSeedBreeding(const PlayerSaveData& data) {
    const auto& breeding = *data.SeedBreeding;
    // Also keeps the cast of UnlockedSlots below from seeing a negative number.
    if (breeding.UnlockedSlots < 1 || breeding.UnlockedSlots > 5) Fail("SeedBreeding", "invalid unlocked slot count");
    // The process list may be absent, and then only the workbench record itself is checked. When
    // present, it needs one non-null process per unlocked slot: 3 slots with 2 processes fail.
    if (breeding.Processes) {
        if (breeding.Processes->size() != static_cast<std::size_t>(breeding.UnlockedSlots)) {
            Fail("SeedBreeding", "process count differs from unlocked slots");
        }
        for (const auto& process : *breeding.Processes) {
            if (!process) FailRequired("SeedBreeding");
            ValidateProcess(*process, "SeedBreeding");
        }
    }
    // The workbench record is itself passed as a process, so its own phase, times and result must
    // obey the same rules as the list entries.
    ValidateProcess(breeding, "SeedBreeding");
    IdSet seedIds;
    for (std::size_t i = 0; i < breeding.DiscoveredSeedIds->size(); ++i) {
        const auto& id = (*breeding.DiscoveredSeedIds)[i];
        const std::string entry = Entry("SeedBreeding.DiscoveredSeedIds", i);
        NotBlank(id, entry);
        if (!seedIds.insert(*id).second) Fail(entry, "duplicates seed id '" + *id + "'");
    }
    IdSet qualitySeeds;
    for (std::size_t i = 0; i < breeding.DiscoveredSeedQualities->size(); ++i) {
        const auto& discovery = (*breeding.DiscoveredSeedQualities)[i];
        const std::string entry = Entry("SeedBreeding.DiscoveredSeedQualities", i);
        Required(discovery, entry);
        NotBlank(discovery->SeedId, entry + ".SeedId");
        Quality(discovery->HighestQuality, entry + ".HighestQuality");
        const std::string& seed = *discovery->SeedId;
        if (!qualitySeeds.insert(seed).second) Fail(entry, "duplicates seed quality discovery '" + seed + "'");
        // Relies on seedIds being complete, so the loop over the discovered ids must stay ahead of
        // this one. The reverse is not required: a discovered seed may have no quality entry.
        if (seedIds.count(seed) == 0) {
            Fail(entry, "references seed '" + seed + "' that is absent from discovered seed ids");
        }
    }
}

void ValidateDiscoveredZombies(const PlayerSaveData& data) {
    IdSet zombieIds;
    for (const auto& id : *data.DiscoveredZombieIds) {
        // The blank test must stay on the left: it stops the evaluation before a null id is
        // dereferenced.
        if (IsBlank(id) || !zombieIds.insert(*id).second) {
            Fail("DiscoveredZombieIds", "must contain unique nonempty type IDs");
        }
    }
}

// Every number the rules leave unchecked, such as a zombie's wind push or a house door
// without state, is still written, so it must be finite too.
void ValidateEveryNumberIsFinite(const PlayerSaveData& data) {
    FiniteSweep sweep;
    sweep.Record(data);
}

} // namespace

// schema_ is initialised from *ownedSchema_, and members are initialised in the order they are
// declared, so ownedSchema_ has to be declared before schema_ in the class.
PlayerSaveValidator::PlayerSaveValidator()
    : ownedSchema_(std::make_unique<PlayerSaveSchema>()), schema_(*ownedSchema_) {}

PlayerSaveValidator::PlayerSaveValidator(PlayerSaveSchema& schema) : schema_(schema) {}

PlayerSaveValidator::~PlayerSaveValidator() = default;

void PlayerSaveValidator::ValidateOrThrow(const PlayerSaveData& data) const {
    // Only an exact match passes, so both older and newer trees are refused. Migration has to be
    // finished before this is called.
    if (data.Version != schema_.CurrentVersion) {
        Fail("Version", "must be " + Text(schema_.CurrentVersion) + ", but was " + Text(data.Version));
    }
    // Must precede every rule below, since they dereference the root's records and lists directly.
    ValidateStructure(data);
    // One id set for every saved world object.
    IdSet worldIds;
    ValidateQuests(data);
    ValidateInventory(data.Inventory, "Inventory");
    ValidatePlantPots(data, worldIds);
    ValidatePlantPlaces(data, worldIds);
    ValidateWorldItems(data, worldIds);
    ValidateGrassCutters(data, worldIds);
    ValidateBioRoots(data, worldIds);
    ValidateSimpleDoors(data, worldIds);
    ValidateHouseDoor(data);
    ValidateWaveDirector(data);
    ValidateWaveSpawner(data);
    ValidateWaveAgreement(data);
    ValidatePlayer(data);
    ValidateCalendar(data);
    ValidateRunState(data);
    ValidateShop(data);
    // Uses the same ids as the lists above, so a placed pot that repeats a plant pot's id is
    // refused, with the error on the placed pot.
    ValidatePlacedPots(data, worldIds);
    ValidateSeedBreeding(data);
    ValidateDiscoveredZombies(data);
    // Runs last so that a number with a rule of its own is reported by that rule first.
    ValidateEveryNumberIsFinite(data);
}

} // namespace Infrastructure::Services::PlayerSaves
