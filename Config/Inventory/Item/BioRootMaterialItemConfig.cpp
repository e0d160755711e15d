/*
 * Loads a bioroot material: what a job consumes, how long it runs, and the outputs, roll groups
 * and progressive reward it can give. Load reads its own fields raw, then calls the base Load,
 * which runs the virtual OnValidate to clamp them. The group table and the ids are checked last,
 * on the clamped values. A broken table thus fails the asset at load.
 */
#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Config/Inventory/Item/BioRootRollRules.h"
#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

namespace {

// An enumeration member by its stored number or its name; anything else fails the asset
// with the message the roll itself would give.
template <class Enum, std::size_t N>
Enum ReadEnum(const nlohmann::json& data, const char* field, const std::array<const char*, N>& names, Enum fallback,
              const std::string& unsupported, const Engine::AssetLoadContext& context) {
    // An absent or null field keeps the fallback. Names must match exactly, and a name's position
    // in the array is the value it becomes: "Seed" at index 1 gives BioRootOutputType::Seed.
    const auto found = data.find(field);
    if (found == data.end() || found->is_null()) return fallback;
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) return static_cast<Enum>(i);
        }
        context.Fail(std::string(field) + " '" + text + "': " + unsupported);
    }
    const int value = Engine::ReadInt(data, field, static_cast<int>(fallback), context);
    // Tested before the cast, so no value outside the enumeration is stored: with three names, 0
    // to 2 pass and 3 fails.
    if (value < 0 || value >= static_cast<int>(N)) context.Fail(std::string(field) + " (" + std::to_string(value) + "): " + unsupported);
    return static_cast<Enum>(value);
}

// The order of both lists must follow the numeric values of their enumerations, since ReadEnum
// casts the index.
constexpr std::array<const char*, 3> ModeNames{"Independent", "WeightedOne", "FirstSuccessful"};
constexpr std::array<const char*, 3> OutputTypeNames{"Soil", "Seed", "Culture"};

// Fields left out keep the struct's defaults. Nothing is clamped here; Normalize does that once
// the whole asset is read.
BioRootMaterialOutput ReadOutput(const nlohmann::json& entry, Engine::AssetLoadContext& context) {
    BioRootMaterialOutput output;
    output.Item = Engine::ReadAsset<InventoryItemConfig>(entry, "Item", context);
    output.Amount = Engine::ReadInt(entry, "Amount", output.Amount, context);
    output.OutputType = ReadEnum(entry, "OutputType", OutputTypeNames, output.OutputType,
                                 "Unsupported BioRoot output type.", context);
    output.Chance = Engine::ReadFloat(entry, "Chance", output.Chance, context);
    output.RollGroup = Engine::ReadInt(entry, "RollGroup", output.RollGroup, context);
    output.Weight = Engine::ReadFloat(entry, "Weight", output.Weight, context);
    return output;
}

BioRootRollGroupConfig ReadGroup(const nlohmann::json& entry, const Engine::AssetLoadContext& context) {
    BioRootRollGroupConfig group;
    group.Id = Engine::ReadInt(entry, "Id", group.Id, context);
    group.SelectionMode = ReadEnum(entry, "SelectionMode", ModeNames, group.SelectionMode,
                                   "Unsupported BioRoot roll selection mode.", context);
    group.DropChance = Engine::ReadFloat(entry, "DropChance", group.DropChance, context);
    return group;
}

} // namespace

// Sets the fallback that the base Load uses when the asset has no ItemType; an explicit one still
// replaces it.
BioRootMaterialItemConfig::BioRootMaterialItemConfig() { ItemType = Config::Inventory::Item::ItemType::Corpse; }

void BioRootMaterialItemConfig::OnValidate() {
    InventoryItemConfig::OnValidate();
    ConsumeAmount = std::max(1, ConsumeAmount);
    if (RollGroups) {
        // This can change ids: a group written with Id 0 becomes group 1.
        for (BioRootRollGroupConfig& group : *RollGroups) group.Normalize();
    }
    if (Outputs) {
        for (BioRootMaterialOutput& output : *Outputs) output.Normalize();
    }
}

void BioRootMaterialItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // The fields of this class are read before the base Load, because that call ends in
    // OnValidate; anything read after it would stay unclamped.
    ConsumeAmount = Engine::ReadInt(data, "ConsumeAmount", ConsumeAmount, context);
    if (const nlohmann::json* duration = Engine::ReadObject(data, "ProcessDuration", context))
        ProcessingDuration = Runtime::Environment::GameDuration::Read(*duration, context);
    if (const nlohmann::json* outputs = Engine::ReadArray(data, "Outputs", context)) {
        // An empty array gives a present but empty list, while an absent one leaves the optional
        // as it was.
        Outputs.emplace();
        for (const nlohmann::json& entry : *outputs) Outputs->push_back(ReadOutput(entry, context));
    }
    if (const nlohmann::json* groups = Engine::ReadArray(data, "RollGroups", context)) {
        RollGroups.emplace();
        for (const nlohmann::json& entry : *groups) RollGroups->push_back(ReadGroup(entry, context));
    }
    if (const nlohmann::json* reward = Engine::ReadObject(data, "ProgressiveReward", context)) {
        // Starts from the defaults, so a reward that names just its Item gets 0.2, 0.07 and 3.
        // OnValidate does not touch these numbers.
        BioRootProgressiveReward rule;
        rule.Item = Engine::ReadAsset<InventoryItemConfig>(*reward, "Item", context);
        rule.BaseChance = Engine::ReadFloat(*reward, "BaseChance", rule.BaseChance, context);
        rule.ChancePerMiss = Engine::ReadFloat(*reward, "ChancePerMiss", rule.ChancePerMiss, context);
        rule.GuaranteedFirst = Engine::ReadInt(*reward, "GuaranteedFirst", rule.GuaranteedFirst, context);
        ProgressiveReward = rule;
    }
    // Reads the id and the stack rule, then runs OnValidate with every clamp above.
    InventoryItemConfig::Load(data, context);

    // A broken group table would throw from the roll inside the clock's advance at every
    // advance; it stops the load instead, with the roll's own message.
    try {
        // Runs on normalised ids, so groups written as 0 and 1 both count as 1 and fail as a
        // repeat, while an output's RollGroup of -2 has become 0, meaning ungrouped.
        CheckRollGroups(Outputs, RollGroups);
    } catch (const std::logic_error& error) {
        context.Fail(error.what());
    }
    // Pity counters and saved states are keyed by these ids: a blank one would share a
    // counter with every other blank item and change with the asset's name.
    if (IsBlank(Id)) context.Fail("a bioroot material needs a non-blank Id");
    if (Outputs) {
        for (std::size_t i = 0; i < Outputs->size(); ++i) {
            const BioRootMaterialOutput& output = (*Outputs)[i];
            // Soil has no pity counter and so needs no id; an output without an item can never
            // spawn.
            if (output.OutputType == BioRootOutputType::Soil || output.Item == nullptr) continue;
            if (IsBlank(output.Item->Id))
                context.Fail("the seed or culture output at index " + std::to_string(i) + " ('" + output.Item->AssetName() +
                             "') needs a non-blank Id");
        }
    }
}

} // namespace Config::Inventory::Item
