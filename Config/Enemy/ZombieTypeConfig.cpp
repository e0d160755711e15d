/*
 * Fills one zombie kind's numbers from a JSON object in which a misspelt or forgotten key stops
 * the load. Load wraps the top object, and then each nested one, in a Fields reader, whose
 * constructor checks the set of keys before a value is read. The typed getters then check each
 * value's type, and failures go through the load context with the field's full path.
 * RequireTemplate is a second step that needs a completed Load, because it compares the stored id
 * and the presence of the two optional parts with what the template carries.
 */
#include "Config/Enemy/ZombieTypeConfig.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"

namespace Config::Enemy {
namespace {

using nlohmann::json;

// The fields of one JSON object of the asset, each required, none unknown; errors name the
// field by its path from the asset's top ("EnemyDeathDrop.RandomDropOptions[0].Chance").
class Fields {
public:
    // Unknown keys are looked for before missing ones, so a misspelt "MaxHelth" is reported as
    // itself and not as a missing "MaxHealth". The object and the context are held by reference
    // and must outlive the reader.
    Fields(const json& object, std::string path, Engine::AssetLoadContext& context,
           std::initializer_list<std::string_view> known, std::initializer_list<std::string_view> optional = {})
        : object_(object), path_(std::move(path)), context_(context) {
        for (const auto& [key, value] : object.items()) {
            (void)value;
            // The type tag is accepted at the top level alone, where the path is empty; inside a
            // nested object it fails as an unknown field.
            if (path_.empty() && key == "$type") continue;
            const auto listed = [&key](std::initializer_list<std::string_view> names) {
                return std::find(names.begin(), names.end(), key) != names.end();
            };
            if (!listed(known) && !listed(optional)) context_.Fail("field '" + Path(key) + "' is unknown");
        }
        // Optional names are not checked here, so a caller has to ask Has before reading one.
        for (const std::string_view name : known) {
            if (!object.contains(name)) context_.Fail("field '" + Path(name) + "' is missing");
        }
    }

    // A key written with the value null still counts as present, so an optional part set to null
    // goes on to Object and fails there; leaving a part out means leaving out its key.
    bool Has(std::string_view name) const { return object_.contains(name); }

    // Integers pass as well as decimals, so 10 and 10.0 load alike.
    float Float(std::string_view name) const {
        const json& token = Get(name);
        if (!token.is_number()) FailType(name, "a number", token);
        const double value = token.get<double>();
        // Read as double first, because converting a value beyond the float range is undefined:
        // 1e39 is a valid double but exceeds the float maximum of about 3.4e38. The negated
        // comparison also refuses NaN, which compares false with everything.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
            context_.Fail("field '" + Path(name) + "' is out of the float range");
        return static_cast<float>(value);
    }
    bool Bool(std::string_view name) const {
        const json& token = Get(name);
        if (!token.is_boolean()) FailType(name, "true or false", token);
        return token.get<bool>();
    }
    std::string String(std::string_view name) const {
        const json& token = Get(name);
        if (!token.is_string()) FailType(name, "a string", token);
        return token.get<std::string>();
    }
    const json& Object(std::string_view name) const {
        const json& token = Get(name);
        if (!token.is_object()) FailType(name, "an object", token);
        return token;
    }
    const json& Array(std::string_view name) const {
        const json& token = Get(name);
        if (!token.is_array()) FailType(name, "an array", token);
        return token;
    }
    // A template name, or null for none; a name no template has fails, naming the field.
    const Engine::Template* Template(const json& token, const std::string& path) const {
        // Null and an empty string both mean no template, so a required template field must be
        // written but may name none.
        if (token.is_null()) return nullptr;
        if (!token.is_string()) FailTypeAt(path, "a template name (string) or null", token);
        const std::string name = token.get<std::string>();
        if (name.empty()) return nullptr;
        try {
            return context_.TemplateRef(name);
        } catch (const Engine::ConfigAssetError& error) {
            // Keep the resolver's reason, without its own copy of the asset's name.
            std::string reason = error.what();
            const std::string prefix = context_.AssetName() + ": ";
            // Searching backwards from position 0 can match only at the very start, so the same
            // text further into the reason is kept.
            if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
            context_.Fail("field '" + path + "': " + reason);
        }
    }
    // For a direct field; array elements have no key of their own and use the overload above with
    // an indexed path.
    const Engine::Template* Template(std::string_view name) const { return Template(Get(name), Path(name)); }

    std::string Path(std::string_view name) const {
        return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    }

private:
    // Does not test for a key that is absent: the constructor has already refused missing required
    // names, and optional ones must pass Has first.
    const json& Get(std::string_view name) const { return object_.find(name).value(); }
    [[noreturn]] void FailType(std::string_view name, const char* expected, const json& token) const {
        FailTypeAt(Path(name), expected, token);
    }
    [[noreturn]] void FailTypeAt(const std::string& path, const char* expected, const json& token) const {
        context_.Fail("field '" + path + "' must be " + expected + ", not " +
                      (token.is_null() ? std::string("null") : std::string(token.type_name())));
    }

    const json& object_;
    std::string path_;
    Engine::AssetLoadContext& context_;
};

// Item("EnemyDeathDrop.RandomDropOptions", 0) gives "EnemyDeathDrop.RandomDropOptions[0]", which
// then serves as the path of that element's own Fields.
std::string Item(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Builds a fresh value and returns it, so loading again replaces the lists instead of appending to
// them. Entries keep the order of the JSON arrays.
ZombieTypeConfig::DropTunables ReadDrops(const json& data, const std::string& path, Engine::AssetLoadContext& context) {
    const Fields drops(data, path, context,
                       {"DropTemplate", "GuaranteedDropTemplates", "RandomDropOptions", "ProgressiveDropOptions"});
    ZombieTypeConfig::DropTunables d;
    d.DropTemplate = drops.Template("DropTemplate");
    const std::string guaranteed = drops.Path("GuaranteedDropTemplates");
    const json& guaranteedList = drops.Array("GuaranteedDropTemplates");
    // A null or empty entry is stored as a null pointer, not skipped, so readers of the list must
    // test each one.
    for (std::size_t i = 0; i < guaranteedList.size(); ++i)
        d.GuaranteedDropTemplates.push_back(drops.Template(guaranteedList[i], Item(guaranteed, i)));

    const std::string random = drops.Path("RandomDropOptions");
    const json& randomList = drops.Array("RandomDropOptions");
    for (std::size_t i = 0; i < randomList.size(); ++i) {
        // Checked before Fields is built, because that reader treats its input as named members;
        // an array or number would give misleading key errors.
        if (!randomList[i].is_object()) context.Fail("field '" + Item(random, i) + "' must be an object");
        const Fields option(randomList[i], Item(random, i), context, {"Template", "Chance"});
        const float chance = option.Float("Chance");
        // A chance of 1.5 is stored as 1 and -0.2 as 0. Float has already refused NaN, which clamp
        // would let through.
        d.RandomDropOptions.push_back({option.Template("Template"), std::clamp(chance, 0.0f, 1.0f)});
    }

    const std::string progressive = drops.Path("ProgressiveDropOptions");
    const json& progressiveList = drops.Array("ProgressiveDropOptions");
    for (std::size_t i = 0; i < progressiveList.size(); ++i) {
        if (!progressiveList[i].is_object()) context.Fail("field '" + Item(progressive, i) + "' must be an object");
        const Fields option(progressiveList[i], Item(progressive, i), context,
                            {"Template", "RewardItemId", "BaseChance", "ChancePerMiss"});
        // Both chances are stored as written, unlike the random options' Chance above.
        // RewardItemId must be a string, but an empty one passes.
        d.ProgressiveDropOptions.push_back({option.Template("Template"), option.String("RewardItemId"),
                                            option.Float("BaseChance"), option.Float("ChancePerMiss")});
    }
    return d;
}

} // namespace

void ZombieTypeConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // The two parts are optional at this point because Load does not know which template the asset
    // tunes; RequireTemplate settles later whether each had to be there.
    const Fields fields(data, "", context,
                        {"EnemyTypeId", "MaxHealth", "MoveSpeed", "MovementTempo", "AttackTempo", "StopDistance",
                         "PlantAttackDamage", "PlantAttackInterval", "PlantEatDistance", "PlantTargetRefreshInterval",
                         "DoorContactDistance", "ElevationFollowSpeed", "MinimumSpawnSpacing",
                         "RequiresLobbedProjectiles", "EnemyDeathDrop"},
                        {"BreakableEnemyAccessory", "EnemyDoorShield"});
    // Values go straight into the members, so a failure further down leaves the earlier ones
    // already changed.
    EnemyTypeId = fields.String("EnemyTypeId");
    MaxHealth = fields.Float("MaxHealth");
    MoveSpeed = fields.Float("MoveSpeed");
    MovementTempo = fields.Float("MovementTempo");
    AttackTempo = fields.Float("AttackTempo");
    StopDistance = fields.Float("StopDistance");
    PlantAttackDamage = fields.Float("PlantAttackDamage");
    PlantAttackInterval = fields.Float("PlantAttackInterval");
    PlantEatDistance = fields.Float("PlantEatDistance");
    PlantTargetRefreshInterval = fields.Float("PlantTargetRefreshInterval");
    DoorContactDistance = fields.Float("DoorContactDistance");
    ElevationFollowSpeed = fields.Float("ElevationFollowSpeed");
    MinimumSpawnSpacing = fields.Float("MinimumSpawnSpacing");
    RequiresLobbedProjectiles = fields.Bool("RequiresLobbedProjectiles");

    // Cleared first so that a second Load without the key does not keep the part from the previous
    // one.
    BreakableEnemyAccessory.reset();
    if (fields.Has("BreakableEnemyAccessory")) {
        const Fields accessory(fields.Object("BreakableEnemyAccessory"), "BreakableEnemyAccessory", context,
                               {"remainingHealthFraction"});
        BreakableEnemyAccessory = AccessoryTunables{accessory.Float("remainingHealthFraction")};
    }
    EnemyDoorShield.reset();
    if (fields.Has("EnemyDoorShield")) {
        const Fields shield(fields.Object("EnemyDoorShield"), "EnemyDoorShield", context, {"maxDurability"});
        EnemyDoorShield = DoorShieldTunables{shield.Float("maxDurability")};
    }
    EnemyDeathDrop = ReadDrops(fields.Object("EnemyDeathDrop"), "EnemyDeathDrop", context);
}

void ZombieTypeConfig::RequireTemplate(const std::string& templateName, const std::string& typeId,
                                       bool carriesAccessory, bool carriesDoorShield) const {
    // Throws directly, as no load context is at hand once loading is over.
    const auto fail = [this](const std::string& message) { throw Engine::ConfigAssetError(AssetName(), message); };
    // Compared first and exactly, including case, so a config paired with the wrong kind is
    // reported as that and not as a part mismatch.
    if (EnemyTypeId != typeId) {
        fail("field 'EnemyTypeId': the template it tunes, " + templateName + ", carries '" + typeId + "', not '" +
             EnemyTypeId + "'");
    }
    // Passes when the part is both carried and given, or neither. A carried part without numbers
    // is "missing", and numbers without a part are "unknown", the same words Fields uses for keys.
    const auto part = [&](bool carried, bool given, const char* field, const char* what) {
        if (carried && !given)
            fail(std::string("field '") + field + "' is missing: " + templateName + " carries a " + what);
        if (!carried && given)
            fail(std::string("field '") + field + "' is unknown: " + templateName + " carries no " + what);
    };
    part(carriesAccessory, BreakableEnemyAccessory.has_value(), "BreakableEnemyAccessory", "breakable accessory");
    part(carriesDoorShield, EnemyDoorShield.has_value(), "EnemyDoorShield", "door shield");
}

} // namespace Config::Enemy
