#pragma once
#include <string>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"

namespace Infrastructure::Services::Quests {

// One step of a quest: how many progress units it needs and the texts the quest panels
// show (Russian source texts).
class QuestStepConfig : public Engine::ConfigAsset {
public:
    int RequiredProgress = 1;
    std::string Id;
    // Older ids of this step that saves may still carry.
    std::vector<std::string> PreviousSaveIds;
    std::string Title;
    std::string Description;
    std::string CompletedDescription;

    // Id, or the asset's name when the id is blank.
    std::string RuntimeId() const;
    bool HasPreviousSaveId(const std::string& id) const;

    // Raises RequiredProgress to at least 1, as loading does.
    void OnValidate();
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Infrastructure::Services::Quests
