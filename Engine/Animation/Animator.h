#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Scene/Component.h"

namespace Engine {

// The state an animator's layer is in.
struct AnimatorStateInfo {
    int ShortNameHash = 0;
    int FullPathHash = 0;
    // Time in the state divided by its length; keeps growing past 1 (a looping state's
    // whole part counts the loops).
    float NormalizedTime = 0.0f;
    float Length = 0.0f;
    float Speed = 1.0f;
    float SpeedMultiplier = 1.0f;
    bool Loop = false;

    // Matches the state's short name ("death") or full path ("Base Layer.death").
    bool IsName(std::string_view name) const;
};

// Plays an AnimatorController on its object: one layer, "Base Layer", whose current
// state advances on scaled time in the frame's Animation phase (between Update and
// LateUpdate), takes the controller's transitions on its parameters and poses the object
// through the state's Pose. Speed 0 freezes it. Disabling it resets it to the default
// state and parameters unless KeepAnimatorStateOnDisable is set. Unknown states,
// parameters and layers are logged with their name, once per animator, and ignored.
class Animator : public Component {
public:
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
    ~Animator() override;

    // Stable hash of a state or parameter name; the same name always gives the same value.
    static int StringToHash(std::string_view name);

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // Swapping the controller starts it afresh: default state, default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool HasController() const { return controller_ != nullptr; }
    std::vector<AnimationClipInfo> AnimationClips() const;

    // Switches layer 0 (layer -1 means "the layer that has it") to the state at a
    // normalised time; with KeepTime a state already playing keeps its time and any
    // other starts at 0. Seen at once by GetCurrentAnimatorStateInfo.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = KeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);
    bool HasState(int layer, int stateHash) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int /*layer*/) const { return false; }
    int LayerCount() const { return controller_ ? 1 : 0; }
    std::string GetLayerName(int layer) const;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    bool KeepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Back to the default state at time 0 with default parameters.
    void Rebind();
    // Evaluates now by deltaTime seconds (0 re-applies the current pose), enabled or not.
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float Float = 0.0f;
        int Int = 0;
        bool Bool = false;
    };

    void Reset();
    int ParameterIndex(int hash, AnimatorParameterType type, const char* use) const;
    bool ConditionHolds(const AnimatorController::CompiledCondition& condition) const;
    void Advance(float deltaTime);
    bool TakeTransition(float previousTime);
    void ApplyPose();
    void Report(int hash, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = 0;
    float normalizedTime_ = 0.0f;
    float speed_ = 1.0f;
    bool keepStateOnDisable_ = false;
    bool registered_ = false;
    mutable std::unordered_set<int> reported_;
};

} // namespace Engine
