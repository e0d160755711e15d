/*
 * Checks that the zombie templates take their numbers from JSON kind assets and that a broken
 * asset is reported by its name and field. The fixture copies the game's five assets into a
 * temporary folder, lets a callback change one of them, and registers templates from that folder;
 * tests then read prototype components or spawn zombies and run the simulated world. Each
 * registration replaces the template library, so values needed from an earlier one are copied out
 * first. Error cases take the same route, with the thrown message turned into a string to compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Content/Templates/Zombies.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/TempFolder.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Resources/ContentResources.h"
#include "Runtime/Enemy/Drops/EnemyDeathDrop.h"
#include "Runtime/Enemy/EnemyConfigTypes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Simple/BreakableEnemyAccessory.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace {

using nlohmann::json;
using Runtime::Enemy::Simple::SimpleEnemy;

// These strings serve as file names under Enemies/, as the key that selects the asset to edit, and
// as the part after "Zombies/" in a template's name. A kind spelt differently in a test would
// match no file, so its edit would never run.
const char* const Kinds[] = {"Basic", "Cone", "Bucket", "DoorCarrier", "Crawler"};

// The game's zombie templates registered over a content folder holding the game's kind
// assets, one of them edited for the test.
class ZombieKindAssetTest : public EnemyWorld {
public:
    using Edit = std::function<void(json&)>;

protected:
    ZombieKindAssetTest() { Runtime::Enemy::RegisterEnemyConfigTypes(types); }

    // Writes all five assets again from the game's content on each call, so an edit made by an
    // earlier call does not carry over into the next. The edit works on the parsed JSON in memory;
    // the game's own files are only read.
    Content::ZombieTemplates Register(const std::string& kind, const Edit& edit) {
        const std::string game = Engine::ContentResources::DefaultRoot() + "/Enemies/";
        for (const std::string name : Kinds) {
            json data = json::parse(files.ReadAllText(game + name + ".json"));
            if (name == kind) edit(data);
            folder.Write("Enemies/" + name + ".json", data.dump(2));
        }
        // The lookup callback below goes through the member, not a copy, so it searches whichever
        // library is current when it is called. Templates from an earlier call were registered in
        // the library destroyed here, so their pointers must not be kept across calls.
        library = std::make_unique<Engine::TemplateLibrary>();
        resources = std::make_unique<Engine::ContentResources>(
            files, folder.Path(), types, [this](const std::string& name) { return library->Find(name); });
        return Content::RegisterZombieTemplates(*library, *resources);
    }

    // Only ConfigAssetError becomes a string; another exception, such as a JSON parse error,
    // escapes and fails the test with its own message. A load without error yields "(registered)",
    // which begins with no kind name and so fails the prefix checks of the error table.
    std::string RegisterError(const std::string& kind, const Edit& edit) {
        try {
            Register(kind, edit);
        } catch (const Engine::ConfigAssetError& error) {
            return error.what();
        }
        return "(registered)";
    }

    // A copy of the template walking lane 0 from z toward -z.
    SimpleEnemy& Spawn(const Engine::Template* zombieTemplate, float z = 0) {
        Engine::GameObject& root = zombieTemplate->Instantiate(*scene, nullptr, {0, 0, z}, glm::quat(1, 0, 0, 0));
        auto* zombie = root.GetComponent<SimpleEnemy>();
        // Keeping the object after death lets a test go on using the returned reference, as when
        // IsAlive is asked after the killing blow.
        zombie->DestroyOnDeath = false;
        zombie->ResetForSpawn();
        zombie->SetPathWithColumns({Point("Far", {0, 0, -100})}, nullptr);
        zombie->Construct(&field, &door);
        zombie->SetLaneIndex(0);
        return *zombie;
    }

    Engine::LocalFileSystem files;
    Engine::AssetTypeRegistry types;
    TempFolder folder;
    std::unique_ptr<Engine::TemplateLibrary> library;
    std::unique_ptr<Engine::ContentResources> resources;
};

const ZombieKindAssetTest::Edit Unchanged = [](json&) {};

// Health and speed edited in the basic zombie's asset alone: the spawned zombie walks and
// dies by the new numbers, and the other kinds keep theirs.
TEST_F(ZombieKindAssetTest, AKindPlaysByTheNumbersOfItsAsset) {
    const Content::ZombieTemplates authored = Register("Basic", Unchanged);
    SimpleEnemy& before = Spawn(authored.Basic);
    Seconds(1.0f);
    // Walking goes from 0 toward -z, so the negated z is the distance covered in one second. This
    // value and the two below are kept as plain floats because the next Register replaces the
    // library the authored templates came from.
    const float authoredWalk = -before.GetTransform().Position().z;
    const float authoredHealth = before.MaxHealth;
    const float coneHealth = authored.Cone->PrototypeComponent<SimpleEnemy>()->MaxHealth;
    before.GetGameObject().SetActive(false);

    const Content::ZombieTemplates edited = Register("Basic", [&](json& basic) {
        basic["MaxHealth"] = authoredHealth + 15;
        basic["MoveSpeed"] = 2.5;
    });
    SimpleEnemy& after = Spawn(edited.Basic);
    Seconds(1.0f);
    EXPECT_NEAR(-after.GetTransform().Position().z, 2.5f, 0.05f) << "walks at the asset's speed";
    // Shows that the edit made a difference. It needs an authored speed well below 2.5: if the
    // game's own asset rises to about 1.5 or more, this line fails although loading still works.
    EXPECT_GT(-after.GetTransform().Position().z, authoredWalk + 1.0f);
    after.ApplyDamage(authoredHealth);
    EXPECT_TRUE(after.IsAlive()) << "a hit that kills the authored zombie leaves 15 health";
    EXPECT_FLOAT_EQ(after.CurrentHealth(), 15.0f);
    after.ApplyDamage(15.0f);
    EXPECT_FALSE(after.IsAlive());
    EXPECT_FLOAT_EQ(edited.Cone->PrototypeComponent<SimpleEnemy>()->MaxHealth, coneHealth);
}

// A tempo of 0 is a valid number: the zombie stands, or stands at a plant without biting.
TEST_F(ZombieKindAssetTest, ATempoOfZeroLoadsAndStopsThatPartOfThePlay) {
    // PlantAhead decides which part of the play is on trial. At 2 the plant stands at z = 3 - 2 =
    // 1, out of biting reach, so the zombie must walk first; at 0.3 it stands at 2.7, within reach
    // from the start. That is why a MovementTempo of 0 also rules out bites in the second row,
    // while the fourth row bites without walking.
    struct Case {
        const char* Field;
        float Tempo;
        float PlantAhead; // metres in front of the zombie
        bool Walks;
        bool Bites;
    };
    const Case cases[] = {
        {"MovementTempo", 1, 2, true, true}, // the rig itself: walks up to the plant and eats
        {"MovementTempo", 0, 2, false, false},
        {"AttackTempo", 0, 0.3f, false, false},
        {"AttackTempo", 1, 0.3f, false, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.Field) + " " + std::to_string(c.Tempo);
        const Content::ZombieTemplates zombies = Register("Basic", [&](json& basic) { basic[c.Field] = c.Tempo; });
        TestPlant& plant = Plant(0, 0, {0, 0, 3 - c.PlantAhead}, 100);
        SimpleEnemy& zombie = Spawn(zombies.Basic, 3);
        Seconds(6.0f);
        EXPECT_EQ(zombie.GetTransform().Position().z < 2.9f, c.Walks) << name;
        EXPECT_EQ(plant.Bites > 0, c.Bites) << name;
        // The cases share one scene and one cell, so the plant's health is emptied and the zombie
        // switched off before the next case places its own there.
        plant.Health = 0;
        zombie.GetGameObject().SetActive(false);
    }
}

// Each number of the asset reaches the zombie or its part, through the clamps the zombie's
// editor applies: bad numbers are neutralised, not reported.
TEST_F(ZombieKindAssetTest, EveryNumberReachesTheTemplateThroughItsClamps) {
    using Drop = Runtime::Enemy::Drops::EnemyDeathDrop;
    using Shield = Runtime::Enemy::Simple::EnemyDoorShield;
    using Accessory = Runtime::Enemy::Simple::BreakableEnemyAccessory;
    // Written goes into the JSON and Expected is what the prototype must hold after loading; where
    // the two differ, the row tests a clamp. Field is a JSON pointer, so a row can reach into
    // parts and arrays, as in /EnemyDeathDrop/RandomDropOptions/0/Chance.
    struct Case {
        const char* Kind;
        json::json_pointer Field;
        double Written;
        float Expected;
        std::function<float(const Engine::Template&)> Read;
    };
    // Adapts a reader of SimpleEnemy to the Template signature the table needs. The lambdas passed
    // in must capture nothing, since only such lambdas convert to a plain function pointer.
    const auto enemy = [](float (*read)(const SimpleEnemy&)) {
        return [read](const Engine::Template& t) { return read(*t.PrototypeComponent<SimpleEnemy>()); };
    };
    const auto maxHealth = enemy([](const SimpleEnemy& z) { return z.MaxHealth; });
    const auto moveSpeed = enemy([](const SimpleEnemy& z) { return z.MoveSpeed; });
    const auto movementTempo = enemy([](const SimpleEnemy& z) { return z.MovementTempo; });
    const auto attackTempo = enemy([](const SimpleEnemy& z) { return z.AttackTempo; });
    const auto stop = enemy([](const SimpleEnemy& z) { return z.StopDistance; });
    const auto damage = enemy([](const SimpleEnemy& z) { return z.PlantAttackDamage; });
    const auto interval = enemy([](const SimpleEnemy& z) { return z.PlantAttackInterval; });
    const auto eat = enemy([](const SimpleEnemy& z) { return z.PlantEatDistance; });
    const auto refresh = enemy([](const SimpleEnemy& z) { return z.PlantTargetRefreshInterval; });
    const auto doorContact = enemy([](const SimpleEnemy& z) { return z.DoorContactDistance; });
    const auto elevation = enemy([](const SimpleEnemy& z) { return z.ElevationFollowSpeed; });
    const auto spacing = enemy([](const SimpleEnemy& z) { return z.MinimumSpawnSpacing; });
    // Used outside the table, because a row writes a double while a flag must be a JSON boolean.
    const auto lobbed = enemy([](const SimpleEnemy& z) { return z.RequiresLobbedProjectiles ? 1.0f : 0.0f; });
    const auto durability = [](const Engine::Template& t) { return t.PrototypeComponent<Shield>()->MaxDurability(); };
    const auto fraction = [](const Engine::Template& t) {
        return t.PrototypeComponent<Accessory>()->remainingHealthFraction;
    };
    const auto randomChance = [](const Engine::Template& t) {
        return t.PrototypeComponent<Drop>()->RandomDropOptions.at(0).Chance;
    };
    const auto baseChance = [](const Engine::Template& t) {
        return t.PrototypeComponent<Drop>()->ProgressiveDropOptions.at(0).BaseChance;
    };
    const auto perMiss = [](const Engine::Template& t) {
        return t.PrototypeComponent<Drop>()->ProgressiveDropOptions.at(0).ChancePerMiss;
    };
    // The rows with bad numbers pin the limits. MaxHealth has a floor of 1, so -5 and 0.5 both
    // give 1; tempos and damage stop at 0; some intervals and distances stop at small positive
    // values such as 0.01, 0.02 or 0.1; and a drop chance stays between 0 and 1, so 5 becomes 1
    // and -1 becomes 0.
    const Case cases[] = {
        {"Crawler", "/MaxHealth"_json_pointer, 44, 44, maxHealth},
        {"Crawler", "/MaxHealth"_json_pointer, -5, 1, maxHealth},
        {"Crawler", "/MaxHealth"_json_pointer, 0.5, 1, maxHealth},
        {"Crawler", "/MoveSpeed"_json_pointer, 1.25, 1.25f, moveSpeed},
        {"Crawler", "/MoveSpeed"_json_pointer, -2, 0, moveSpeed},
        {"Crawler", "/MovementTempo"_json_pointer, 1.5, 1.5f, movementTempo},
        {"Crawler", "/MovementTempo"_json_pointer, -1, 0, movementTempo},
        {"Crawler", "/AttackTempo"_json_pointer, 0.5, 0.5f, attackTempo},
        {"Crawler", "/AttackTempo"_json_pointer, -3, 0, attackTempo},
        {"Crawler", "/StopDistance"_json_pointer, 0.4, 0.4f, stop},
        {"Crawler", "/StopDistance"_json_pointer, -1, 0, stop},
        {"Crawler", "/PlantAttackDamage"_json_pointer, 2.5, 2.5f, damage},
        {"Crawler", "/PlantAttackDamage"_json_pointer, -4, 0, damage},
        {"Crawler", "/PlantAttackInterval"_json_pointer, 0.75, 0.75f, interval},
        {"Crawler", "/PlantAttackInterval"_json_pointer, 0, 0.01f, interval},
        {"Crawler", "/PlantEatDistance"_json_pointer, 0.7, 0.7f, eat},
        {"Crawler", "/PlantEatDistance"_json_pointer, -1, 0.01f, eat},
        {"Crawler", "/PlantTargetRefreshInterval"_json_pointer, 0.3, 0.3f, refresh},
        {"Crawler", "/PlantTargetRefreshInterval"_json_pointer, 0, 0.02f, refresh},
        {"Crawler", "/DoorContactDistance"_json_pointer, 1.2, 1.2f, doorContact},
        {"Crawler", "/DoorContactDistance"_json_pointer, 0.01, 0.1f, doorContact},
        {"Crawler", "/ElevationFollowSpeed"_json_pointer, 6, 6, elevation},
        {"Crawler", "/ElevationFollowSpeed"_json_pointer, 0, 0.1f, elevation},
        {"Crawler", "/MinimumSpawnSpacing"_json_pointer, 1.5, 1.5f, spacing},
        {"DoorCarrier", "/EnemyDoorShield/maxDurability"_json_pointer, 3, 3, durability},
        {"DoorCarrier", "/EnemyDoorShield/maxDurability"_json_pointer, -4, 0, durability},
        {"Cone", "/BreakableEnemyAccessory/remainingHealthFraction"_json_pointer, 0.8, 0.8f, fraction},
        {"Basic", "/EnemyDeathDrop/RandomDropOptions/0/Chance"_json_pointer, 0.25, 0.25f, randomChance},
        {"Basic", "/EnemyDeathDrop/RandomDropOptions/0/Chance"_json_pointer, 5, 1, randomChance},
        {"Basic", "/EnemyDeathDrop/RandomDropOptions/0/Chance"_json_pointer, -1, 0, randomChance},
        {"Bucket", "/EnemyDeathDrop/ProgressiveDropOptions/0/BaseChance"_json_pointer, 0.4, 0.4f, baseChance},
        {"Bucket", "/EnemyDeathDrop/ProgressiveDropOptions/0/ChancePerMiss"_json_pointer, 0.15, 0.15f, perMiss},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.Kind) + c.Field.to_string() + " = " + std::to_string(c.Written);
        // Indexing with a JSON pointer creates a missing object key instead of failing, so a
        // misspelt field surfaces as an unknown-field error from the registration, not here.
        const Content::ZombieTemplates zombies = Register(c.Kind, [&](json& data) { data[c.Field] = c.Written; });
        const Engine::Template* kinds[] = {zombies.Basic, zombies.Cone, zombies.Bucket, zombies.DoorCarrier,
                                           zombies.Crawler};
        const Engine::Template* edited = nullptr;
        for (const Engine::Template* t : kinds) edited = t->Name() == "Zombies/" + std::string(c.Kind) ? t : edited;
        ASSERT_NE(edited, nullptr) << name;
        EXPECT_FLOAT_EQ(c.Read(*edited), c.Expected) << name;
    }
    // A flag is read as written too.
    const Content::ZombieTemplates zombies =
        Register("Crawler", [](json& crawler) { crawler["RequiresLobbedProjectiles"] = false; });
    EXPECT_EQ(lobbed(*zombies.Crawler), 0.0f);
}

// A broken kind asset stops the registration with the asset's name first and the field.
TEST_F(ZombieKindAssetTest, BrokenKindAssetsFailNamingTheAssetAndTheField) {
    struct Case {
        const char* Problem;
        const char* Kind;
        Edit Change;
        std::string Expected; // after "<Kind>: "
    };
    // Nested fields are reported with dots and brackets, as in
    // 'EnemyDeathDrop.RandomDropOptions[0].Chance'. Part sections have to agree with the template:
    // EnemyDoorShield is required for DoorCarrier but unknown for Basic. An id must be the kind's
    // own, so "cone" is refused for Bucket just as "pail" is.
    const std::vector<Case> cases{
        {"missing number", "Basic", [](json& d) { d.erase("MaxHealth"); }, "field 'MaxHealth' is missing"},
        {"missing flag", "Crawler", [](json& d) { d.erase("RequiresLobbedProjectiles"); },
         "field 'RequiresLobbedProjectiles' is missing"},
        {"missing drop chance", "Basic", [](json& d) { d["EnemyDeathDrop"]["RandomDropOptions"][0].erase("Chance"); },
         "field 'EnemyDeathDrop.RandomDropOptions[0].Chance' is missing"},
        {"missing shield of a carrier", "DoorCarrier", [](json& d) { d.erase("EnemyDoorShield"); },
         "field 'EnemyDoorShield' is missing"},
        {"missing accessory of a cone", "Cone", [](json& d) { d.erase("BreakableEnemyAccessory"); },
         "field 'BreakableEnemyAccessory' is missing"},
        {"unknown field", "Bucket", [](json& d) { d["Speed"] = 2; }, "field 'Speed' is unknown"},
        {"unknown part field", "Cone", [](json& d) { d["BreakableEnemyAccessory"]["fraction"] = 0.5; },
         "field 'BreakableEnemyAccessory.fraction' is unknown"},
        {"a shield the template lacks", "Basic", [](json& d) { d["EnemyDoorShield"] = {{"maxDurability", 8}}; },
         "field 'EnemyDoorShield' is unknown"},
        {"number as text", "Basic", [](json& d) { d["MaxHealth"] = "ten"; }, "field 'MaxHealth' must be a number"},
        {"flag as number", "Crawler", [](json& d) { d["RequiresLobbedProjectiles"] = 1; },
         "field 'RequiresLobbedProjectiles' must be true or false"},
        {"id as number", "Cone", [](json& d) { d["EnemyTypeId"] = 7; }, "field 'EnemyTypeId' must be a string"},
        {"drops as a list", "Basic", [](json& d) { d["EnemyDeathDrop"] = json::array(); },
         "field 'EnemyDeathDrop' must be an object"},
        {"shield durability as text", "DoorCarrier", [](json& d) { d["EnemyDoorShield"]["maxDurability"] = "8"; },
         "field 'EnemyDoorShield.maxDurability' must be a number"},
        {"unknown id", "Bucket", [](json& d) { d["EnemyTypeId"] = "pail"; }, "field 'EnemyTypeId'"},
        {"another kind's id", "Bucket", [](json& d) { d["EnemyTypeId"] = "cone"; }, "field 'EnemyTypeId'"},
        {"unknown drop template", "Crawler", [](json& d) { d["EnemyDeathDrop"]["DropTemplate"] = "Drops/Nothing"; },
         "field 'EnemyDeathDrop.DropTemplate': unknown template 'Drops/Nothing'"},
    };
    for (const Case& c : cases) {
        const std::string message = RegisterError(c.Kind, c.Change);
        // With position 0, rfind can match only at the start, so this is a prefix test: an
        // Expected of "field 'EnemyTypeId'" accepts whatever explanation follows it.
        EXPECT_TRUE(message.rfind(std::string(c.Kind) + ": " + c.Expected, 0) == 0) << c.Problem << ": " << message;
    }
    // The control run shows that the failures above come from the edits and not from the copied
    // assets.
    EXPECT_EQ(RegisterError("Basic", Unchanged), "(registered)") << "the game's own assets load";
}

} // namespace
