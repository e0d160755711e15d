#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"

namespace Infrastructure::Services::Quests {

// An ordered list of steps. Step entries may be empty (null in the asset); the
// controller skips them.
class QuestConfig : public Engine::ConfigAsset {
public:
    std::string Id;
    // Older ids of this quest that saves may still carry.
    std::vector<std::string> PreviousSaveIds;
    std::vector<std::shared_ptr<const QuestStepConfig>> Steps;
    bool StartAutomatically = true;

    // Id, or the asset's name when the id is blank.
    std::string RuntimeId() const;
    int StepCount() const { return static_cast<int>(Steps.size()); }
    // The step at the index, nullptr for an empty entry or an index outside the list.
    const QuestStepConfig* StepAt(int index) const;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

// The same asset, or both present with the same RuntimeId (ordinal).
bool SameQuest(const QuestConfig* a, const QuestConfig* b);
bool SameStep(const QuestStepConfig* a, const QuestStepConfig* b);

} // namespace Infrastructure::Services::Quests
