/*
 * Reads a quest asset from JSON and supplies the identity rule for quests and steps: two assets
 * match when they are the same object or share a RuntimeId. Null step entries are kept as empty
 * pointers, so the steps after them keep their indexes.
 */
#include "Infrastructure/Services/Quests/QuestConfig.h"

#include <nlohmann/json.hpp>

#include "Infrastructure/Services/Quests/QuestIds.h"
#include "Engine/Resources/JsonFields.h"

namespace Infrastructure::Services::Quests {

std::string QuestConfig::RuntimeId() const { return IsBlank(Id) ? AssetName() : Id; }

const QuestStepConfig* QuestConfig::StepAt(int index) const {
    // Checked before the cast, because a negative index would become a huge size_t.
    if (index < 0 || index >= StepCount()) return nullptr;
    return Steps[static_cast<std::size_t>(index)].get();
}

void QuestConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    if (!Engine::HasField(data, "Id")) context.Fail("field 'Id' is missing (write \"\" to key the quest by its name)");
    Id = Engine::ReadString(data, "Id", Id, context);
    PreviousSaveIds = Engine::ReadStringList(data, "PreviousSaveIds", PreviousSaveIds, context);
    StartAutomatically = Engine::ReadBool(data, "StartAutomatically", StartAutomatically, context);
    // Cleared first, so loading again replaces the steps instead of appending to them.
    Steps.clear();
    if (const nlohmann::json* steps = Engine::ReadArray(data, "Steps", context)) {
        for (const auto& entry : *steps) {
            if (entry.is_null()) {
                Steps.emplace_back();
                continue;
            }
            if (!entry.is_string()) context.Fail("field 'Steps' must hold step asset names or null");
            Steps.push_back(context.Asset<QuestStepConfig>(entry.get<std::string>()));
        }
    }
}

bool SameQuest(const QuestConfig* a, const QuestConfig* b) {
    // Two nulls do not match, so a missing reference is never taken for a quest.
    if (a == nullptr || b == nullptr) return false;
    return a == b || a->RuntimeId() == b->RuntimeId();
}

bool SameStep(const QuestStepConfig* a, const QuestStepConfig* b) {
    if (a == nullptr || b == nullptr) return false;
    return a == b || a->RuntimeId() == b->RuntimeId();
}

} // namespace Infrastructure::Services::Quests
