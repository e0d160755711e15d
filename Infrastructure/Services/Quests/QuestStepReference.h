#pragma once
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Infrastructure::Services::Quests {

// A quest and one of its steps, as scene components and directors name them.
struct QuestStepReference {
    const QuestConfig* Quest = nullptr;
    const QuestStepConfig* Step = nullptr;

    bool IsAssigned() const { return Quest != nullptr && Step != nullptr; }
};

} // namespace Infrastructure::Services::Quests
