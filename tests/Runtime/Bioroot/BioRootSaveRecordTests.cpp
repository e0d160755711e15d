/*
 * Puts a machine into a mixed state, with finished and running work, and carries its record and
 * the two pity lists through JSON and the validator into a second machine and builder. What those
 * capture afterwards must equal what the first ones held. The second test skips the JSON: it
 * restores a job with out-of-range time, captures it again and hands that capture to the
 * validator.
 */
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "BioRootRig.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;

// What the save participant will write: every machine's record and the two pity lists in the
// player save, through its JSON and the validator, and back into a fresh machine.
class BioRootSaveRecordTest : public BioRootWorld {};

TEST_F(BioRootSaveRecordTest, MachinesAndPityGoThroughTheSaveFileAndBack) {
    Processor& machine = Machine();
    machine.ProcessingCapacity = 2;
    Hold(corpse.get(), 3);
    ASSERT_TRUE(machine.TryInteract(*interactor));
    // The first job is stored, the second runs when the save is taken.
    clock->AdvanceRealTime(3 * Hour);
    ChestOf(machine).Clear();
    ASSERT_TRUE(machine.TryInteract(*interactor));
    // The chest was just cleared, so this stack gives the record chest content that doesn't depend
    // on what the first job produced.
    ASSERT_TRUE(ChestOf(machine).TryAdd(culture.get(), 1));
    clock->AdvanceRealTime(Hour * 0.5f);

    PlayerSaveData data;
    data.BioRoots->push_back(machine.CaptureSave("Cellar_BioRoot"));
    // This list has to be created before anything is pushed through it, unlike BioRoots, which is
    // usable from the start.
    data.BioRootDropPity.emplace();
    // A seeded entry with a count of 3 keeps the pity comparison at the end from passing on two
    // empty lists.
    builder.DropPity().Restore({{BioRootDropPitySaveData{"zombie_corpse", "pea_shooter_seed", 3}}});
    for (const auto& record : builder.DropPity().Capture()) data.BioRootDropPity->push_back(record);
    data.BioRootProgressiveRewards.emplace();
    for (const auto& record : builder.ProgressiveRewards().Capture()) data.BioRootProgressiveRewards->push_back(record);

    const PlayerSaveJsonSerializer serializer;
    const PlayerSaveValidator validator;
    const auto read = serializer.Deserialize(serializer.Serialize(data));
    ASSERT_TRUE(read.has_value());
    EXPECT_NO_THROW(validator.ValidateOrThrow(*read));

    Processor& copy = Machine(nullptr, "Cellar_BioRoot_Copy");
    Runtime::Bioroot::BioRootOutputStackBuilder otherBuilder{random};
    otherBuilder.DropPity().Restore(read->BioRootDropPity);
    otherBuilder.ProgressiveRewards().Restore(read->BioRootProgressiveRewards);
    // Records hold ids only, so restoring needs lookups that turn them back into the rig's
    // objects; an id they don't know gives null.
    const auto materials = [this](const std::string& id) -> const Material* { return id == corpse->Id ? corpse.get() : nullptr; };
    const auto items = [this](const std::string& id) -> const Config::Inventory::Item::InventoryItemConfig* {
        for (const auto* item : {soil.get(), seed.get(), culture.get()})
            if (item->Id == id) return item;
        return nullptr;
    };
    copy.RestoreSave(&*(*read->BioRoots)[0], materials, items);
    // The id in a record comes from the argument, not from the machine's name, so the copy is
    // captured under the original's id to make the records comparable.
    EXPECT_EQ(copy.CaptureSave("Cellar_BioRoot"), *(*data.BioRoots)[0]);
    EXPECT_EQ(otherBuilder.DropPity().Capture(), builder.DropPity().Capture());
    EXPECT_EQ(otherBuilder.ProgressiveRewards().Capture(), builder.ProgressiveRewards().Capture());
}

TEST_F(BioRootSaveRecordTest, ACapturedJobAlwaysPassesTheValidator) {
    // A restored job may carry more time than its length; the next save keeps it within.
    Processor& machine = Machine();
    BioRootSaveData saved;
    saved.ProcessingCapacity = 1;
    BioRootProcessingJobSaveData job;
    job.MaterialItemId = std::string("zombie_corpse");
    job.InputAmount = 1;
    job.Duration = 10;
    // Five times the duration of 10, which the validator would meet unchanged if restore and
    // capture both passed it on.
    job.RemainingTime = 50;
    saved.ProcessingJobs->push_back(job);
    // This lookup answers the corpse for whatever id it gets; the item lookup can be null here
    // because the record holds no item stacks.
    machine.RestoreSave(&saved, [this](const std::string&) -> const Material* { return corpse.get(); }, nullptr);
    PlayerSaveData data;
    data.BioRoots->push_back(machine.CaptureSave("BioRoot"));
    EXPECT_NO_THROW(PlayerSaveValidator().ValidateOrThrow(data));
}

} // namespace
