/*
 * Loads a quest step from JSON, works out the id it is keyed by and tells whether an older save id
 * belongs to it.
 */
#include "Infrastructure/Services/Quests/QuestStepConfig.h"

#include <algorithm>

#include "Infrastructure/Services/Quests/QuestIds.h"
#include "Engine/Resources/JsonFields.h"

namespace Infrastructure::Services::Quests {

std::string QuestStepConfig::RuntimeId() const { return IsBlank(Id) ? AssetName() : Id; }

// Exact, case-sensitive match; an empty list matches nothing.
bool QuestStepConfig::HasPreviousSaveId(const std::string& id) const {
    return std::find(PreviousSaveIds.begin(), PreviousSaveIds.end(), id) != PreviousSaveIds.end();
}

void QuestStepConfig::OnValidate() { RequiredProgress = std::max(1, RequiredProgress); }

void QuestStepConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // The field must be present, but a blank value is accepted because RuntimeId then falls back
    // to the asset name.
    if (!Engine::HasField(data, "Id")) context.Fail("field 'Id' is missing (write \"\" to key the step by its name)");
    Id = Engine::ReadString(data, "Id", Id, context);
    PreviousSaveIds = Engine::ReadStringList(data, "PreviousSaveIds", PreviousSaveIds, context);
    RequiredProgress = Engine::ReadInt(data, "RequiredProgress", RequiredProgress, context);
    // Only negative values are reported; 0 passes this check and OnValidate below raises it to 1.
    if (RequiredProgress < 0) {
        context.Fail("RequiredProgress must not be negative (" + std::to_string(RequiredProgress) + ")");
    }
    Title = Engine::ReadString(data, "Title", Title, context);
    Description = Engine::ReadString(data, "Description", Description, context);
    CompletedDescription = Engine::ReadString(data, "CompletedDescription", CompletedDescription, context);
    OnValidate();
}

} // namespace Infrastructure::Services::Quests
