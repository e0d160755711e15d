#pragma once
#include <vector>

namespace Engine {

class Animator;
class Host;

// Evaluates a host's enabled animators in its Animation frame phase, on scaled time.
// Made on first use by an animator.
class AnimationSystem {
public:
    static AnimationSystem& Of(Host& host);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Evaluate(float deltaTime);

private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> snapshot_;
};

} // namespace Engine
