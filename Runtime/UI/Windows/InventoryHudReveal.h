#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine::UI {
class CanvasGroup;
}
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestStepConfig;
class QuestController;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Inventory {
class Inventory;
}

namespace Runtime::UI::Windows {

// Keeps the hotbar hidden and click-through until the player owns an item or has done the
// tutorial's take-plants step; until then the inventory key does nothing. Unlocks once per
// scene and never locks again; nothing of it is saved, a loaded game evaluates it afresh.
class InventoryHudReveal final : public Engine::Behaviour {
public:
    // A full fade takes a third of a second of real time.
    static constexpr float FadeSpeed = 3.0f;

    // Set by the scene builder.
    Engine::WeakRef<Engine::UI::CanvasGroup> hotbar;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> tutorial;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> takePlantsStep;

    void Construct(::Runtime::Inventory::Inventory* inventory, Infrastructure::Services::Quests::QuestController* quests);

    bool IsUnlocked() const { return isUnlocked_; }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Evaluate();
    void Apply(bool animate);

    ::Runtime::Inventory::Inventory* inventory_ = nullptr;
    Infrastructure::Services::Quests::QuestController* quests_ = nullptr;
    Engine::Subscription slotChanged_;
    bool isUnlocked_ = false;
};

} // namespace Runtime::UI::Windows
