/*
 * Upgrades save text to the current version and reads it into records. Migrate parses the text,
 * checks its Version, runs the registered steps from that version upwards on the same JSON tree
 * and hands the tree to the serializer. The steps edit the tree in place through small lookup
 * helpers that give null or nothing for a missing member or one of the wrong kind, so odd data is
 * mostly passed over. Their order matters: the step from version 7 builds on seed ids that the
 * step from version 2 has renamed and freed of duplicates.
 */
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {
namespace {

using nlohmann::json;

// The member when the object has it (a null member counts), else null.
json* Member(json& object, const char* key) {
    // Nodes of other kinds have no members, so callers may pass list elements without checking
    // them first.
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // Points into the tree. The members of an nlohmann::json object sit in a std::map, so adding
    // siblings leaves the pointer valid, while erasing the member does not.
    return it == object.end() ? nullptr : &*it;
}

// An explicit null counts as present, so steps that fill in missing members leave it alone.
bool Has(json& object, const char* key) { return Member(object, key) != nullptr; }

// The member's text when it is a string that is not blank.
std::optional<std::string> ReadString(json& object, const char* key) {
    // The result is a copy, so it stays usable after a step overwrites or erases the member.
    const json* value = Member(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    if (IsBlankText(text)) return std::nullopt;
    return text;
}

// The member when it exists and is of the kind asked for; other kinds skip that part.
json* ArrayMember(json& object, const char* key) {
    json* value = Member(object, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

json* ObjectMember(json& object, const char* key) {
    json* value = Member(object, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

// 1 -> 2: bioroot jobs name their material, not a recipe.
void BioRootJobsLoseTheirRecipe(json& root) {
    json* bioRoots = ArrayMember(root, "BioRoots");
    if (bioRoots == nullptr) return;
    for (json& machine : *bioRoots) {
        // An element that is no object yields null here and is skipped.
        json* jobs = ArrayMember(machine, "ProcessingJobs");
        if (jobs == nullptr) continue;
        for (json& job : *jobs) {
            if (!job.is_object()) continue;
            // A usable MaterialItemId wins over the old member. {"InputItemId": "pea", "RecipeId":
            // "r"} becomes {"MaterialItemId": "pea"}.
            if (!ReadString(job, "MaterialItemId")) {
                if (auto input = ReadString(job, "InputItemId")) job["MaterialItemId"] = *input;
            }
            // Must follow the copy above, which still needs the old value. Erasing a key that is
            // not there does nothing.
            job.erase("InputItemId");
            job.erase("RecipeId");
        }
    }
}

// 2 -> 3: the prime repeater became the rare quality of the repeater.
const char* QualityMemberFor(const std::string& key) {
    // Pairs a member that holds an item id with the sibling that holds its quality. Under other
    // names the id is renamed but no quality is recorded.
    if (key == "ItemId") return "Quality";
    if (key == "GrownPlantItemId") return "SeedQuality";
    if (key == "PlantItemId") return "PlantQuality";
    if (key == "ResultItemId") return "ResultQuality";
    return nullptr;
}

const char* RenamedRepeater(const std::string& value) {
    // Compares whole strings, and neither new name matches again, so a second pass over a renamed
    // id would change nothing.
    if (value == "repeater_prime_seed") return "repeater_seed";
    if (value == "repeater_prime") return "repeater";
    return nullptr;
}

// Ensures a quality of at least 1 and never lowers one: 3 stays 3, while 0, -2, 2.5, a string or a
// missing member becomes 1.
void RaiseToRare(json& object, const char* qualityKey) {
    json* quality = Member(object, qualityKey);
    if (quality != nullptr && quality->is_number_integer()) {
        // Unsigned values are compared as unsigned, since one above INT64_MAX would turn negative
        // as a signed number and wrongly be replaced by 1.
        const bool atLeastRare = quality->is_number_unsigned() ? quality->get<std::uint64_t>() >= 1
                                                               : quality->get<std::int64_t>() >= 1;
        if (atLeastRare) return;
    }
    object[qualityKey] = 1;
}

void PrimeRepeaterBecomesQuality(json& root) {
    // Walk with an explicit stack: a damaged file may nest arbitrarily deep.
    std::vector<json*> pending{&root};
    while (!pending.empty()) {
        json& node = *pending.back();
        pending.pop_back();
        if (node.is_object()) {
            // Gathered first, because the renaming below can add quality members to the object
            // this loop is walking.
            std::vector<std::string> renamedKeys;
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (it->is_string()) {
                    if (RenamedRepeater(it->get_ref<const std::string&>())) renamedKeys.push_back(it.key());
                } else if (it->is_structured()) {
                    // The pointer survives the edits below, which add or overwrite members without
                    // moving the others. If a waiting quality object is overwritten by 1, it is
                    // later popped as a number and ignored.
                    pending.push_back(&*it);
                }
            }
            for (const auto& key : renamedKeys) {
                // Raising an earlier id's quality may already have replaced this member (a
                // quality member that held an item id), so it is renamed only if still a string.
                json& value = node[key];
                if (!value.is_string()) continue;
                const char* renamed = RenamedRepeater(value.get_ref<const std::string&>());
                // {"ItemId": "repeater_prime"} ends up as {"ItemId": "repeater", "Quality": 1}. An
                // id that already had quality 2 keeps it.
                if (const char* qualityKey = QualityMemberFor(key)) RaiseToRare(node, qualityKey);
                node[key] = renamed;
            }
        } else if (node.is_array()) {
            for (json& element : node) {
                if (element.is_string()) {
                    // A list element has no sibling to carry a quality, so just the id changes.
                    if (const char* renamed = RenamedRepeater(element.get_ref<const std::string&>())) element = renamed;
                } else if (element.is_structured()) {
                    pending.push_back(&element);
                }
            }
        }
    }

    // Runs after the walk because renaming can make two ids equal: ["repeater_seed", "pea_seed",
    // "repeater_prime_seed"] is cut to ["repeater_seed", "pea_seed"]. The first occurrence keeps
    // its place, and entries that are not strings are dropped.
    json* breeding = ObjectMember(root, "SeedBreeding");
    if (breeding == nullptr) return;
    json* ids = ArrayMember(*breeding, "DiscoveredSeedIds");
    if (ids == nullptr) return;
    json cleaned = json::array();
    std::set<std::string> seen;
    for (json& id : *ids) {
        if (!id.is_string()) continue;
        // The set copies the text before the move below empties the element; the other way round
        // it would record a moved-from value.
        if (!seen.insert(id.get_ref<const std::string&>()).second) continue;
        cleaned.push_back(std::move(id));
    }
    *ids = std::move(cleaned);
}

// Floats and other kinds give the fallback. Unsigned values above INT64_MAX are capped there, as a
// plain conversion would wrap them to negative numbers.
std::int64_t IntegerOr(const json* value, std::int64_t fallback) {
    if (value == nullptr || !value->is_number_integer()) return fallback;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(number);
    }
    return value->get<std::int64_t>();
}

// 3 -> 4: the shop remembers its restock day and orders.
void ShopRestockDayAndOrders(json& root) {
    json* shop = ObjectMember(root, "Shop");
    if (shop == nullptr) return;
    const json* restock = Member(*shop, "LastRestockDay");
    // Both a missing day and 0 count as unset. A null or a value of another kind is left for the
    // record reader to judge.
    const bool restockUnset =
        restock == nullptr || (restock->is_number_integer() && IntegerOr(restock, -1) == 0);
    if (restockUnset) {
        json* calendar = ObjectMember(root, "Calendar");
        // With LastRestockDay 0 and DayIndex 12 the shop gets 12. Without a calendar it gets 0,
        // and a negative day is raised to 0 below.
        const std::int64_t day = calendar == nullptr ? 0 : IntegerOr(Member(*calendar, "DayIndex"), 0);
        (*shop)["LastRestockDay"] = std::max<std::int64_t>(0, day);
    }
    if (!Has(*shop, "ScheduledDeliveryDay")) (*shop)["ScheduledDeliveryDay"] = 0;
    if (!Has(*shop, "PendingDelivery")) (*shop)["PendingDelivery"] = json::array();
}

// 4 -> 5: two tutorial steps were replaced.
void ReplacedTutorialSteps(json& root) {
    json* quests = ArrayMember(root, "QuestProgress");
    if (quests == nullptr) return;
    for (json& quest : *quests) {
        if (!quest.is_object()) continue;
        const json* completed = Member(quest, "IsCompleted");
        // Goes on only when the flag is missing or exactly false; a finished quest, or a flag of
        // another kind, leaves the record untouched.
        if (completed != nullptr && !(completed->is_boolean() && !completed->get<bool>())) continue;

        auto key = ReadString(quest, "QuestId");
        // Records without a usable QuestId are recognised by their name.
        if (!key) key = ReadString(quest, "QuestName");
        const json* stepValue = Member(quest, "CurrentStepId");
        if (!key || stepValue == nullptr || !stepValue->is_string()) continue;
        // Refers to the very member that the branches below overwrite, so it must not be read
        // after the first assignment.
        const auto& step = stepValue->get_ref<const std::string&>();

        if (*key == "Day1Tutorial" && step == "Day1_09_AccelerateBioRoot") {
            quest["CurrentStepId"] = "Day1_09_BuyAccelerators";
            quest["CurrentStepIndex"] = 9;
            quest["CurrentStepProgress"] = 0;
        } else if (*key == "Day2ShopTutorial" && (step == "BuyPot" || step == "PlacePot")) {
            // Either of the two old steps sends the quest back to index 0, with its progress
            // cleared.
            quest["CurrentStepId"] = "BuyPeaSeed";
            quest["CurrentStepIndex"] = 0;
            quest["CurrentStepProgress"] = 0;
        }
    }
}

// 5 -> 6: the delivery chest keeps delivered cargo.
void DeliveredCargo(json& root) {
    json* shop = ObjectMember(root, "Shop");
    if (shop != nullptr && !Has(*shop, "DeliveredCargo")) (*shop)["DeliveredCargo"] = json::array();
}

// 6 -> 7: the run state.
void AddRunState(json& root) {
    if (!Has(root, "RunState")) root["RunState"] = json{{"IsGameOver", false}, {"DefeatDayIndex", 0}};
}

// 7 -> 8: every discovered seed gets a best-quality record.
void SeedQualityDiscoveries(json& root) {
    json* breeding = ObjectMember(root, "SeedBreeding");
    if (breeding == nullptr) return;
    // Built anew from the ids, replacing whatever was stored under the target name. "pea_seed"
    // listed twice next to the number 7 gives one record with HighestQuality 0. Without an id list
    // the result is an empty array.
    json qualities = json::array();
    if (json* ids = ArrayMember(*breeding, "DiscoveredSeedIds")) {
        std::set<std::string> seen;
        for (const json& id : *ids) {
            if (!id.is_string()) continue;
            const auto& text = id.get_ref<const std::string&>();
            if (IsBlankText(text) || !seen.insert(text).second) continue;
            qualities.push_back(json{{"SeedId", text}, {"HighestQuality", 0}});
        }
    }
    (*breeding)["DiscoveredSeedQualities"] = std::move(qualities);
}

// 8 -> 9: discovered zombies, including the ones alive in the saved wave.
void DiscoveredZombies(json& root) {
    // The set removes duplicates between the known ids and the wave and also yields them in sorted
    // order. It holds copies, so the old array can be overwritten at the end.
    std::set<std::string> ids;
    auto add = [&](const json& value) {
        if (value.is_string() && !IsBlankText(value.get_ref<const std::string&>())) {
            ids.insert(value.get_ref<const std::string&>());
        }
    };
    if (json* known = ArrayMember(root, "DiscoveredZombieIds")) {
        for (const json& id : *known) add(id);
    }
    if (json* wave = ObjectMember(root, "Wave")) {
        if (json* enemies = ArrayMember(*wave, "Enemies")) {
            for (json& enemy : *enemies) {
                if (const json* type = Member(enemy, "EnemyTypeId")) add(*type);
            }
        }
    }
    json sorted = json::array();
    for (const auto& id : ids) sorted.push_back(id);
    // Written in every case, so a missing member or one of another kind becomes an array, possibly
    // empty.
    root["DiscoveredZombieIds"] = std::move(sorted);
}

std::string VersionText(const json& version) {
    // Keeps large unsigned versions readable in messages: 18446744073709551615 would print as -1
    // if read as signed.
    return version.is_number_unsigned() ? std::to_string(version.get<std::uint64_t>())
                                        : std::to_string(version.get<std::int64_t>());
}

} // namespace

// The references are bound to the owned objects, which works because the header declares the
// owning pointers first. Moving them below the references would dereference pointers not yet set.
PlayerSaveMigrator::PlayerSaveMigrator()
    : ownedSchema_(std::make_unique<PlayerSaveSchema>()),
      ownedSerializer_(std::make_unique<PlayerSaveJsonSerializer>()),
      schema_(*ownedSchema_),
      serializer_(*ownedSerializer_) {
    RegisterSteps();
}

// Borrows both parts, which must outlive the migrator; the owning pointers stay null.
PlayerSaveMigrator::PlayerSaveMigrator(PlayerSaveSchema& schema, IPlayerSaveJsonSerializer& serializer)
    : schema_(schema), serializer_(serializer) {
    RegisterSteps();
}

PlayerSaveMigrator::~PlayerSaveMigrator() = default;

// The key is the version a step starts from, so the entries must cover FirstVersion up to
// CurrentVersion - 1. Raising CurrentVersion needs a new entry here, or Migrate throws for older
// saves.
void PlayerSaveMigrator::RegisterSteps() {
    steps_[1] = &BioRootJobsLoseTheirRecipe;
    steps_[2] = &PrimeRepeaterBecomesQuality;
    steps_[3] = &ShopRestockDayAndOrders;
    steps_[4] = &ReplacedTutorialSteps;
    steps_[5] = &DeliveredCargo;
    steps_[6] = &AddRunState;
    steps_[7] = &SeedQualityDiscoveries;
    steps_[8] = &DiscoveredZombies;
}

PlayerSaveMigrationResult PlayerSaveMigrator::Migrate(const std::string& text) const {
    if (IsBlankText(text)) throw Engine::InvalidDataError("Player save JSON is empty.");

    json root = ParsePlayerSaveJson(text);
    if (!root.is_object()) {
        throw Engine::InvalidDataError("Player save JSON must be an object, but was " +
                                       std::string(root.type_name()) + ".");
    }

    const int first = schema_.FirstVersion;
    const int current = schema_.CurrentVersion;
    // Text without a Version member is taken as version 1. A null one is present but no integer,
    // so it is refused.
    int version = 1;
    if (const json* member = Member(root, "Version")) {
        if (!member->is_number_integer()) throw Engine::InvalidDataError("Player save Version must be an integer.");
        // Compared in the number's own signedness; a huge unsigned version read as signed would
        // come out negative and be reported as too old.
        const bool tooNew = member->is_number_unsigned()
                                ? member->get<std::uint64_t>() > static_cast<std::uint64_t>(current)
                                : member->get<std::int64_t>() > current;
        if (tooNew) {
            throw Engine::InvalidDataError("Player save version " + VersionText(*member) +
                                           " is newer than supported version " + std::to_string(current) + ".");
        }
        // Not above the current version, so it fits.
        const std::int64_t value = member->get<std::int64_t>();
        if (value < first) {
            throw Engine::InvalidDataError("Player save version " + VersionText(*member) +
                                           " is older than the first supported version " + std::to_string(first) +
                                           ".");
        }
        version = static_cast<int>(value);
    }

    // A save at version 7 runs steps 7 and 8, and one at the current version runs none. version
    // itself stays unchanged, so the result can name where the save came from.
    for (int k = version; k < current; ++k) {
        const auto step = steps_.find(k);
        if (step == steps_.end()) {
            throw Engine::InvalidDataError("Player save migration " + std::to_string(k) + " -> " +
                                           std::to_string(k + 1) + " is not registered.");
        }
        try {
            step->second(root);
        } catch (const nlohmann::json::exception& error) {
            // A step meant to skip members of unexpected kinds; should one still trip, the
            // save is refused like any other unreadable one rather than escaping as a JSON error.
            throw Engine::InvalidDataError("Player save migration " + std::to_string(k) + " -> " +
                                           std::to_string(k + 1) + " failed: " + error.what());
        }
        // Stamped after each step, so the records are read with the current version even if the
        // text had none.
        root["Version"] = k + 1;
    }

    auto data = serializer_.DeserializeTree(root);
    // The tree is an object at this point, for which PlayerSaveJsonSerializer always returns data;
    // the check covers other implementations of the interface.
    if (!data) throw Engine::InvalidDataError("Player save JSON deserialized to null.");
    return PlayerSaveMigrationResult(std::move(*data), version, current);
}

} // namespace Infrastructure::Services::PlayerSaves
