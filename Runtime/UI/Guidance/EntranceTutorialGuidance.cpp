/*
 * While the read-note step is current, steers its guidance points in two stages: first the
 * entrance point alone, then all the others once the player has got in. LateUpdate runs the check
 * at intervals, and the check touches the guidance service only when a point's visibility is
 * wrong.
 */
#include "Runtime/UI/Guidance/EntranceTutorialGuidance.h"

#include <glm/vec3.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"
#include "Runtime/UI/Guidance/ITutorialGuidanceService.h"

namespace Runtime::UI::Guidance {

void EntranceTutorialGuidance::Construct(ITutorialGuidanceService* guidance,
                                         Infrastructure::Services::Quests::QuestController* quests,
                                         Player::PlayerInteract* player) {
    guidance_ = guidance;
    // The interface pointer cannot tell whether its object has been destroyed, so a weak reference
    // is kept beside it when the service is an engine object. Other implementations are used
    // without that test.
    guidanceObject_ = dynamic_cast<Engine::Object*>(guidance);
    guidanceIsObject_ = static_cast<bool>(guidanceObject_);
    quests_ = quests;
    player_ = player;
}

void EntranceTutorialGuidance::LateUpdate() {
    const double now = Engine::Time::UnscaledTime();
    // Unscaled time keeps the refresh going when game time is slowed or stopped.
    if (now < nextRefresh_) return;
    nextRefresh_ = now + RefreshInterval;
    Check();
}

void EntranceTutorialGuidance::Check() {
    Doors::Door* door = Door.GetLive();
    ITutorialGuidanceService* guidance = guidance_;
    if (guidanceIsObject_ && guidanceObject_.GetLive() == nullptr) guidance = nullptr;
    Infrastructure::Services::Quests::QuestController* quests = quests_.GetLive();
    if (door == nullptr || guidance == nullptr || quests == nullptr || !ReadNoteStep) return;
    const Infrastructure::Services::Quests::QuestStepConfig* current = quests->CurrentStep();
    if (current == nullptr || current->RuntimeId() != ReadNoteStep->RuntimeId()) return;

    // Latched: closing the door or stepping outside again does not bring the entrance point back.
    if (!entrancePassed_) {
        const Player::PlayerInteract* player = player_.GetLive();
        // The zone test uses a point one unit above the player's position.
        entrancePassed_ = door->IsOpen() ||
                          (player != nullptr && Audio::IndoorAudioZone::ContainsAny(
                                                    player->GetTransform().Position() + glm::vec3(0, 1.0f, 0)));
    }
    const GuidancePoint* entrance = EntrancePoint.Get();
    const bool passed = entrancePassed_;
    // Before entry this is true just for the entrance, afterwards for everything else. With no
    // entrance point set, nothing is wanted before entry and every point after it.
    const auto wanted = [entrance, passed](const GuidancePoint& point) { return passed != (&point == entrance); };
    guidance->GetPoints(ReadNoteStep.get(), points_);
    for (const GuidancePoint* point : points_) {
        // One mismatch is enough, since ConfigureStep receives the rule for the whole step.
        if (point->IsVisible == wanted(*point)) continue;
        guidance->ConfigureStep(ReadNoteStep.get(), wanted);
        break;
    }
}

} // namespace Runtime::UI::Guidance
