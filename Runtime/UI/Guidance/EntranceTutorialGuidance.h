#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Infrastructure::Services::Quests {
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Doors { class Door; }
namespace Runtime::Player { class PlayerInteract; }

namespace Runtime::UI::Guidance {

class GuidancePoint;
class ITutorialGuidanceService;

// Switches the read-note step's markers from the house entrance to the ones inside once
// the player has gone in: the door opened, or the player stood indoors.
class EntranceTutorialGuidance : public Engine::Behaviour {
public:
    static constexpr double RefreshInterval = 0.3;

    // Set by the scene builder.
    Engine::WeakRef<Doors::Door> Door;
    Engine::WeakRef<GuidancePoint> EntrancePoint;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> ReadNoteStep;

    void Construct(ITutorialGuidanceService* guidance, Infrastructure::Services::Quests::QuestController* quests,
                   Player::PlayerInteract* player);

    bool EntrancePassed() const { return entrancePassed_; }
    // One check, whatever the time: what the frame runs every 0.3 s.
    void Check();

    void LateUpdate() override;

private:
    ITutorialGuidanceService* guidance_ = nullptr;
    Engine::WeakRef<Engine::Object> guidanceObject_;
    bool guidanceIsObject_ = false;
    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> quests_;
    Engine::WeakRef<Player::PlayerInteract> player_;
    bool entrancePassed_ = false;
    double nextRefresh_ = 0.0;
    std::vector<GuidancePoint*> points_;
};

} // namespace Runtime::UI::Guidance
