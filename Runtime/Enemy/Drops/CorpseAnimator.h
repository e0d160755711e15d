#pragma once
#include <glm/vec3.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Items/ICorpsePose.h"

namespace Engine { class Animator; }

namespace Runtime::Enemy::Drops {

// Plays a corpse's fall, follows the authored ground offset, sinks it a little into the
// ground over the last 35 % of the fall and freezes it there.
class CorpseAnimator : public Engine::Behaviour, public Interactable::Items::ICorpsePose {
public:
    static constexpr const char* DeathState = "Base Layer.death";

    // Set by the corpse's template.
    Engine::Animator* animator = nullptr;
    glm::vec3 modelPosition{0.0f};
    Engine::AnimationCurve groundOffset = Engine::AnimationCurve::Constant(0.0f);
    float settledSinkDepth = 0.0f;

    bool IsSettled() const { return settled_; }
    bool LandingSoundPlayed() const { return landingSoundPlayed_; }
    // Height of the model above its rest position at a fall progress.
    float OffsetAt(float progress) const;

    void RestoreSettledPose() override;
    void SnapToGround();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void SetUpColliders();
    void ApplyGroundOffset(float progress);
    void Freeze();

    bool settled_ = false;
    bool landingSoundPlayed_ = false;
};

} // namespace Runtime::Enemy::Drops
