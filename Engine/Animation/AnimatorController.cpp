/*
 * Turns an authored description into an immutable controller that animators can share. Create
 * works in a fixed order, parameters, then states, then transitions, because each step looks up
 * names in the lists built before it. Names are resolved to indices here, so playing needs no
 * string lookups, and the checks establish what Animator relies on: at least one state, positive
 * lengths, valid indices and conditions that fit their parameter's type. The first failed check
 * throws, so no partly built controller is returned.
 */
#include "Engine/Animation/AnimatorController.h"

#include <cmath>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Errors.h"

namespace Engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

namespace {

// Keeps Animator::ConditionHolds on the field a type really uses. A float can't be tested with
// Equals, since that case reads the integer value.
bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}

} // namespace

// Takes the description by value because the states are moved out of it and an empty Clip is
// filled in on the way.
std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDescription description) {
    const std::string prefix = "Animator controller '" + description.Name + "': ";
    // Throws, so the code after each check may assume that it passed.
    auto fail = [&](const std::string& message) { throw InvalidDataError(prefix + message); };
    // The constructor is private, which rules out make_shared. The pointer is non-const only while
    // the lists are filled.
    auto controller = std::shared_ptr<AnimatorController>(new AnimatorController());
    controller->name_ = description.Name;
    if (description.States.empty()) fail("has no states");

    for (auto& parameter : description.Parameters) {
        if (parameter.Name.empty()) fail("a parameter has no name");
        const int hash = Animator::StringToHash(parameter.Name);
        // Searches only the parameters added so far. The comparison is by hash, so two different
        // names with the same hash are refused as well.
        if (controller->FindParameter(hash) >= 0) fail("parameter '" + parameter.Name + "' is defined twice");
        controller->parameters_.push_back({parameter, hash});
    }
    for (auto& state : description.States) {
        if (state.Name.empty()) fail("a state has no name");
        // Animator::Advance divides by the length, so 0 has to be refused along with negative and
        // non-finite values.
        if (!std::isfinite(state.Length) || state.Length <= 0.0f) {
            fail("state '" + state.Name + "' needs a positive length");
        }
        if (!std::isfinite(state.Speed)) fail("state '" + state.Name + "' has a speed that is not finite");
        CompiledState compiled;
        compiled.ShortNameHash = Animator::StringToHash(state.Name);
        // For a state named "walk" this hashes "Base Layer.walk", so either form finds it.
        compiled.FullPathHash = Animator::StringToHash(std::string(BaseLayerName) + "." + state.Name);
        if (controller->FindState(compiled.ShortNameHash) >= 0) fail("state '" + state.Name + "' is defined twice");
        if (!state.SpeedParameter.empty()) {
            // Needs the complete parameter list, which is why parameters are compiled first. An
            // empty name leaves the index at -1, which Animator reads as a multiplier of 1.
            compiled.SpeedParameter = controller->FindParameter(Animator::StringToHash(state.SpeedParameter));
            if (compiled.SpeedParameter < 0 ||
                controller->parameters_[static_cast<std::size_t>(compiled.SpeedParameter)].Parameter.Type !=
                    AnimatorParameterType::Float) {
                fail("state '" + state.Name + "' names '" + state.SpeedParameter +
                     "' as its speed, which is not a float parameter");
            }
        }
        if (state.Clip.empty()) state.Clip = state.Name;
        bool known = false;
        for (const auto& clip : controller->clips_) known = known || clip.Name == state.Clip;
        // States sharing a clip give one entry, with the length of the first: "walk" at 1 and then
        // at 2 is listed once, with 1.
        if (!known) controller->clips_.push_back({state.Clip, state.Length});
        // Must follow the checks and the clip entry, which still read the state being moved from.
        compiled.State = std::move(state);
        controller->states_.push_back(std::move(compiled));
    }
    // Used once all states are compiled, so a transition may name any of them, by short name or
    // full path.
    auto stateIndex = [&](const std::string& name, const char* role) {
        const int index = controller->FindState(Animator::StringToHash(name));
        if (index < 0) fail(std::string("a transition's ") + role + " state '" + name + "' does not exist");
        return index;
    };
    for (const auto& transition : description.Transitions) {
        CompiledTransition compiled;
        // -1 marks any state and can't be confused with a missing one, since stateIndex throws for
        // an unknown name.
        compiled.From = transition.From.empty() ? -1 : stateIndex(transition.From, "source");
        compiled.To = stateIndex(transition.To, "target");
        const std::string label = "transition " + (transition.From.empty() ? std::string("(any)") : transition.From) +
                                  " -> " + transition.To;
        // Such a transition would qualify on every Update, so its source state would be left at
        // once.
        if (!transition.HasExitTime && transition.Conditions.empty()) {
            fail(label + " has neither conditions nor an exit time");
        }
        // Checked even when HasExitTime is false, so an unused exit time must be valid too.
        if (!std::isfinite(transition.ExitTime) || transition.ExitTime < 0.0f || !std::isfinite(transition.Offset)) {
            fail(label + " has an exit time or offset that is negative or not finite");
        }
        for (const auto& condition : transition.Conditions) {
            const int parameter = controller->FindParameter(Animator::StringToHash(condition.Parameter));
            if (parameter < 0) fail(label + " tests parameter '" + condition.Parameter + "', which does not exist");
            const auto type = controller->parameters_[static_cast<std::size_t>(parameter)].Parameter.Type;
            if (!ConditionFits(condition.Mode, type)) {
                fail(label + " cannot test " + ToString(type) + " parameter '" + condition.Parameter + "' that way");
            }
            // Stores the parameter's index, which Animator uses for both its values and the
            // controller's parameter list.
            compiled.Conditions.push_back({condition.Mode, parameter, condition.Threshold});
        }
        compiled.HasExitTime = transition.HasExitTime;
        compiled.ExitTime = transition.ExitTime;
        compiled.Offset = transition.Offset;
        compiled.CanTransitionToSelf = transition.CanTransitionToSelf;
        controller->transitions_.push_back(std::move(compiled));
    }
    // When no default is named, defaultState_ keeps its initial 0, the first state.
    if (!description.DefaultState.empty()) {
        controller->defaultState_ = controller->FindState(Animator::StringToHash(description.DefaultState));
        if (controller->defaultState_ < 0) fail("default state '" + description.DefaultState + "' does not exist");
    }
    return controller;
}

// A linear search returning the first match. Create also calls it while states_ is still growing,
// to detect duplicates among the states added so far.
int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].ShortNameHash == hash || states_[i].FullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

// The returned position stays valid for the controller's lifetime, as the list isn't changed after
// Create.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].Hash == hash) return static_cast<int>(i);
    }
    return -1;
}

} // namespace Engine
