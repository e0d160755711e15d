/*
 * Runs the registered animators once per frame: Of hooks Evaluate into the host's Animation phase,
 * animators add and remove themselves, and Evaluate walks a copy of the list.
 */
#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "Engine/Animation/Animator.h"
#include "Engine/Host.h"
#include "Engine/Scene/SafeCall.h"
#include "Engine/Time/Time.h"

namespace Engine {

AnimationSystem& AnimationSystem::Of(Host& host) {
    if (auto* system = host.Find<AnimationSystem>()) return *system;
    auto system = std::make_shared<AnimationSystem>();
    // The hook holds a weak pointer, so it doesn't keep the system alive and does nothing once the
    // system is gone.
    std::weak_ptr<AnimationSystem> weak = system;
    host.AddFrameHook(FramePhase::Animation, [weak] {
        if (auto s = weak.lock()) s->Evaluate(Time::DeltaTime());
    });
    // Taken before the move below empties system.
    AnimationSystem& ref = *system;
    host.Provide<AnimationSystem>(std::move(system));
    return ref;
}

void AnimationSystem::Add(Animator& animator) {
    // A duplicate entry would advance the animator twice per frame.
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator), animators_.end());
    // Blanks the entry in a walk under way, so Evaluate skips an animator destroyed by an earlier
    // one's pose.
    std::replace(snapshot_.begin(), snapshot_.end(), &animator, static_cast<Animator*>(nullptr));
}

void AnimationSystem::Evaluate(float deltaTime) {
    // Poses may enable, disable or destroy animators; walk a copy.
    snapshot_ = animators_;
    // Animators added during the walk go only into animators_ and wait for the next Evaluate.
    for (std::size_t i = 0; i < snapshot_.size(); ++i) {
        Animator* animator = snapshot_[i];
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        SafeCall(*animator, "Animator update", [&] { animator->Update(deltaTime); });
    }
    snapshot_.clear();
}

} // namespace Engine
