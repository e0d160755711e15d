#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "Float", "Int", "Bool" or "Trigger", for messages.
const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0.0f;
};

// A switch from one state (empty From: any state) to another, taken when every condition
// holds and, with HasExitTime, once the state's normalised time reaches ExitTime (each loop
// for a looping state and an exit time below 1). The new state starts at Offset (normalised).
// Transitions are instant; the triggers they test are used up.
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    float Offset = 0.0f;
    bool CanTransitionToSelf = false;
};

// Poses the object for the current state, after each evaluation; progress runs 0..1 over
// one play of the clip (wrapping for looping states).
using AnimatorPose = std::function<void(Animator& animator, float progress)>;

// A state of layer 0. Its clip plays Length seconds at Speed, times the float parameter
// SpeedParameter when one is named. Clip names the clip for AnimationClips (the state's
// name when empty).
struct AnimatorState {
    std::string Name;
    float Length = 1.0f;
    bool Loop = false;
    float Speed = 1.0f;
    std::string SpeedParameter;
    std::string Clip;
    AnimatorPose Pose;
};

struct AnimatorControllerDescription {
    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    // The entry state; the first state when empty.
    std::string DefaultState;
};

struct AnimationClipInfo {
    std::string Name;
    float Length = 0.0f;
};

// A state graph, authored as data and shared by every animator that plays it. Create
// checks it and throws InvalidDataError starting with "Animator controller '<name>': ".
class AnimatorController {
public:
    static constexpr const char* BaseLayerName = "Base Layer";

    struct CompiledState {
        AnimatorState State;
        int ShortNameHash = 0;
        int FullPathHash = 0;
        int SpeedParameter = -1;
    };
    struct CompiledCondition {
        AnimatorConditionMode Mode;
        int Parameter;
        float Threshold;
    };
    struct CompiledTransition {
        int From; // -1: any state
        int To;
        std::vector<CompiledCondition> Conditions;
        bool HasExitTime;
        float ExitTime;
        float Offset;
        bool CanTransitionToSelf;
    };
    struct CompiledParameter {
        AnimatorParameter Parameter;
        int Hash = 0;
    };

    static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDescription description);

    const std::string& Name() const { return name_; }
    const std::vector<CompiledState>& States() const { return states_; }
    const std::vector<CompiledParameter>& Parameters() const { return parameters_; }
    const std::vector<CompiledTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    // Index of the state with this short-name or full-path hash, or -1.
    int FindState(int hash) const;
    int FindParameter(int hash) const;
    // One entry per distinct clip, in state order.
    const std::vector<AnimationClipInfo>& AnimationClips() const { return clips_; }

private:
    AnimatorController() = default;
    std::string name_;
    std::vector<CompiledState> states_;
    std::vector<CompiledParameter> parameters_;
    std::vector<CompiledTransition> transitions_;
    std::vector<AnimationClipInfo> clips_;
    int defaultState_ = 0;
};

} // namespace Engine
