/*
 * Plays a compiled controller by holding the part that differs per animator: current state index,
 * normalised time and parameter values. Names become hashes, and hashes become indices through the
 * controller; values_ runs parallel to its parameter list, so one index serves both. Update
 * advances the time, takes at most one transition and then poses the object, so the pose shown is
 * that of the state just entered. Setters only store values, which the next Update tests. Calls
 * that can't be carried out leave the state unchanged and go through Report, which logs once per
 * key until the controller is swapped.
 */
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"

namespace Engine {

namespace {

// Names seen by StringToHash, so a warning about a hash can still say the name.
struct HashNames {
    // Guards Names, which all animators share and StringToHash writes to from whatever thread
    // calls it.
    std::mutex Mutex;
    std::unordered_map<int, std::string> Names;
};

HashNames& Names() {
    // Built on first call, so names can be hashed during static initialisation in other source
    // files.
    static HashNames names;
    return names;
}

// Gives "'walk'" for a hash made from "walk" by StringToHash, or "with hash 123" for a number that
// never came from there.
std::string NameOfHash(int hash) {
    auto& names = Names();
    std::lock_guard lock(names.Mutex);
    const auto it = names.Names.find(hash);
    return it != names.Names.end() ? "'" + it->second + "'" : "with hash " + std::to_string(hash);
}

// Progress through one play of the clip.
float Progress(float normalizedTime, bool loop) {
    if (!loop) return std::clamp(normalizedTime, 0.0f, 1.0f);
    // Floor rather than truncation keeps backward play in range: 2.25 gives 0.25, and -0.25 gives
    // -0.25 - (-1) = 0.75.
    const float wrapped = normalizedTime - std::floor(normalizedTime);
    return wrapped;
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    // A default AnimatorStateInfo has both hashes 0, so a name hashing to 0 must not match it.
    return hash != 0 && (hash == ShortNameHash || hash == FullPathHash);
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    Reset();
}

// An animator destroyed while registered would leave a dangling pointer in the system. Find is
// used instead of Of so that destruction doesn't create a system.
Animator::~Animator() {
    if (registered_ && Host::HasCurrent()) {
        if (auto* system = Host::Current().Find<AnimationSystem>()) system->Remove(*this);
    }
}

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a.
    std::uint32_t hash = 2166136261u;
    // Each byte is mixed in by XOR, then the product wraps modulo 2^32. The result is often
    // negative as an int: "a" gives 0xE40C292C, which is -468965076.
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    const int value = static_cast<int>(hash);
    auto& names = Names();
    std::lock_guard lock(names.Mutex);
    // Keeps the first name recorded for a hash; hashing the same name again changes nothing.
    names.Names.try_emplace(value, std::string(name));
    return value;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Names unknown to the old controller may be reported again for the new one.
    reported_.clear();
    Reset();
}

std::vector<AnimationClipInfo> Animator::AnimationClips() const {
    return controller_ ? controller_->AnimationClips() : std::vector<AnimationClipInfo>{};
}

// Restores state, time and parameters, but leaves speed_ and reported_ alone. Without a controller
// values_ stays empty, so code that indexes it must check controller_ first.
void Animator::Reset() {
    values_.clear();
    state_ = 0;
    normalizedTime_ = 0.0f;
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) {
        // Pushed in the controller's parameter order, which lets an index from FindParameter
        // address values_ directly.
        values_.push_back({p.Parameter.DefaultFloat, p.Parameter.DefaultInt, p.Parameter.DefaultBool});
    }
    state_ = controller_->DefaultState();
}

void Animator::Rebind() { Reset(); }

// The insert fails for a key already seen, which silences a bad call repeated every frame. Callers
// pick the key, usually the hash of the name at issue.
void Animator::Report(int hash, const std::string& message) const {
    if (!reported_.insert(hash).second) return;
    Log::Error(Describe() + ": " + message);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

// Every check comes before the first assignment, so a refused call leaves the current state and
// time as they were. Transitions and the pose wait for the next Update.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) {
        Report(0, "cannot play state " + NameOfHash(stateHash) + " without a controller");
        return;
    }
    if (layer != -1 && layer != 0) {
        Report(stateHash ^ layer, "has no layer " + std::to_string(layer) + " (playing state " +
                                      NameOfHash(stateHash) + ")");
        return;
    }
    const int index = controller_->FindState(stateHash);
    if (index < 0) {
        Report(stateHash, "state " + NameOfHash(stateHash) + " does not exist in controller '" +
                              controller_->Name() + "'");
        return;
    }
    // NaN has to be caught here: it compares unequal to KeepTime and would otherwise be treated as
    // 0 below.
    if (std::isnan(normalizedTime)) {
        Report(stateHash, "normalised time for state " + NameOfHash(stateHash) + " is not a number");
        return;
    }
    if (normalizedTime == KeepTime) {
        // Compares with the old state_, so it must run before the assignment below. At 0.4 in
        // "walk", playing "walk" keeps 0.4 and playing "run" starts at 0.
        if (index != state_) normalizedTime_ = 0.0f;
    } else {
        // KeepTime is negative infinity and was handled above, so positive infinity is what falls
        // back to 0 here.
        normalizedTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    }
    state_ = index;
}

bool Animator::HasState(int layer, int stateHash) const {
    return controller_ && layer == 0 && controller_->FindState(stateHash) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Layer -1, which Play accepts, gets the default info here, as does a missing controller.
    if (!controller_ || layer != 0) return info;
    // state_ is a valid index whenever there is a controller, because Create refuses one without
    // states.
    const auto& state = controller_->States()[static_cast<std::size_t>(state_)];
    info.ShortNameHash = state.ShortNameHash;
    info.FullPathHash = state.FullPathHash;
    info.NormalizedTime = normalizedTime_;
    info.Length = state.State.Length;
    info.Speed = state.State.Speed;
    info.SpeedMultiplier =
        state.SpeedParameter >= 0 ? values_[static_cast<std::size_t>(state.SpeedParameter)].Float : 1.0f;
    info.Loop = state.State.Loop;
    return info;
}

std::string Animator::GetLayerName(int layer) const {
    return controller_ && layer == 0 ? AnimatorController::BaseLayerName : "";
}

// Turns a hash into an index shared by values_ and the controller's parameters, or reports the
// problem and returns -1. The use argument is only the verb for the message.
int Animator::ParameterIndex(int hash, AnimatorParameterType type, const char* use) const {
    if (!controller_) {
        Report(hash, "cannot " + std::string(use) + " parameter " + NameOfHash(hash) + " without a controller");
        return -1;
    }
    const int index = controller_->FindParameter(hash);
    if (index < 0) {
        Report(hash, "parameter " + NameOfHash(hash) + " does not exist in controller '" + controller_->Name() + "'");
        return -1;
    }
    const auto actual = controller_->Parameters()[static_cast<std::size_t>(index)].Parameter.Type;
    const bool boolLike = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool actualBoolLike = actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger;
    // The match is one-way: the Bool accessors also accept a Trigger, while SetTrigger and
    // ResetTrigger refuse a Bool. Float and Int are never interchanged.
    if (actual != type && !(boolLike && actualBoolLike && type == AnimatorParameterType::Bool)) {
        Report(hash, "parameter " + NameOfHash(hash) + " is a " + ToString(actual) + ", not a " + ToString(type));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
void Animator::SetFloat(int hash, float value) {
    const int i = ParameterIndex(hash, AnimatorParameterType::Float, "set");
    if (i < 0) return;
    if (!std::isfinite(value)) {
        // The altered key keeps this report apart from the ones ParameterIndex files under the
        // plain hash.
        Report(hash ^ 0x5f5f, "value for parameter " + NameOfHash(hash) + " is not finite");
        return;
    }
    values_[static_cast<std::size_t>(i)].Float = value;
}
float Animator::GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
float Animator::GetFloat(int hash) const {
    const int i = ParameterIndex(hash, AnimatorParameterType::Float, "read");
    return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)].Float;
}

void Animator::SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
void Animator::SetBool(int hash, bool value) {
    const int i = ParameterIndex(hash, AnimatorParameterType::Bool, "set");
    if (i >= 0) values_[static_cast<std::size_t>(i)].Bool = value;
}
bool Animator::GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
bool Animator::GetBool(int hash) const {
    const int i = ParameterIndex(hash, AnimatorParameterType::Bool, "read");
    return i >= 0 && values_[static_cast<std::size_t>(i)].Bool;
}

void Animator::SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
void Animator::SetInteger(int hash, int value) {
    const int i = ParameterIndex(hash, AnimatorParameterType::Int, "set");
    if (i >= 0) values_[static_cast<std::size_t>(i)].Int = value;
}
int Animator::GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
int Animator::GetInteger(int hash) const {
    const int i = ParameterIndex(hash, AnimatorParameterType::Int, "read");
    return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].Int;
}

void Animator::SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
void Animator::SetTrigger(int hash) {
    const int i = ParameterIndex(hash, AnimatorParameterType::Trigger, "set");
    // A trigger lives in the Bool field and stays set until a transition testing it is taken, or
    // until it is reset.
    if (i >= 0) values_[static_cast<std::size_t>(i)].Bool = true;
}
void Animator::ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
void Animator::ResetTrigger(int hash) {
    const int i = ParameterIndex(hash, AnimatorParameterType::Trigger, "reset");
    if (i >= 0) values_[static_cast<std::size_t>(i)].Bool = false;
}

// Negative speeds are accepted and play backwards. This error bypasses Report, so it is logged on
// each bad call.
void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Error(Describe() + ": speed is not finite");
        return;
    }
    speed_ = speed;
}

// Relies on Create having resolved the parameter index and matched the mode to the type, so each
// case reads the field that type uses.
bool Animator::ConditionHolds(const AnimatorController::CompiledCondition& condition) const {
    const Value& v = values_[static_cast<std::size_t>(condition.Parameter)];
    const auto type = controller_->Parameters()[static_cast<std::size_t>(condition.Parameter)].Parameter.Type;
    const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.Int) : v.Float;
    switch (condition.Mode) {
    case AnimatorConditionMode::If: return v.Bool;
    case AnimatorConditionMode::IfNot: return !v.Bool;
    case AnimatorConditionMode::Greater: return number > condition.Threshold;
    case AnimatorConditionMode::Less: return number < condition.Threshold;
    // The threshold is rounded to the nearest integer, halves away from zero: 2.5 compares as 3.
    case AnimatorConditionMode::Equals: return v.Int == static_cast<int>(std::lround(condition.Threshold));
    case AnimatorConditionMode::NotEqual: return v.Int != static_cast<int>(std::lround(condition.Threshold));
    }
    return false;
}

// Takes the first transition that qualifies and returns, so a single Update never chains through
// several states. previousTime is the time before this step, needed to see whether a loop passed
// its exit point.
bool Animator::TakeTransition(float previousTime) {
    const auto& states = controller_->States();
    const auto& current = states[static_cast<std::size_t>(state_)].State;
    // Any-state transitions come first, then the current state's, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller_->Transitions()) {
            if (pass == 0 ? t.From != -1 : t.From != state_) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // target on each Update.
            if (t.From == -1 && t.To == state_ && !t.CanTransitionToSelf) continue;
            if (t.HasExitTime) {
                // A loop reaches its exit time only in the step that crosses it. With ExitTime
                // 0.25, going from 1.2 to 1.3 gives floor(1.05) = 1 against floor(0.95) = 0, so it
                // is reached; from 1.3 to 1.4 both are 1. In the other case it stays reached, so
                // conditions may come true later.
                const bool reached = (current.Loop && t.ExitTime < 1.0f)
                                         ? std::floor(normalizedTime_ - t.ExitTime) > std::floor(previousTime - t.ExitTime)
                                         : normalizedTime_ >= t.ExitTime;
                if (!reached) continue;
            }
            bool holds = true;
            // With no conditions holds stays true, so the exit time alone decides.
            for (const auto& c : t.Conditions) holds = holds && ConditionHolds(c);
            if (!holds) continue;
            // Triggers are cleared only once all the conditions hold; clearing them while testing
            // would lose a trigger whose partner condition isn't met yet.
            for (const auto& c : t.Conditions) {
                const auto type = controller_->Parameters()[static_cast<std::size_t>(c.Parameter)].Parameter.Type;
                if (type == AnimatorParameterType::Trigger) values_[static_cast<std::size_t>(c.Parameter)].Bool = false;
            }
            state_ = t.To;
            // Time past the exit point isn't carried over; the new state starts exactly at Offset.
            normalizedTime_ = t.Offset;
            return true;
        }
    }
    return false;
}

void Animator::Advance(float deltaTime) {
    const auto& compiled = controller_->States()[static_cast<std::size_t>(state_)];
    const float multiplier =
        compiled.SpeedParameter >= 0 ? values_[static_cast<std::size_t>(compiled.SpeedParameter)].Float : 1.0f;
    const float rate = speed_ * compiled.State.Speed * multiplier;
    const float previous = normalizedTime_;
    // Seconds become a share of the length: 0.5 s at rate 2 over a length of 4 adds 0.25. Create
    // refuses lengths of 0 or less, so this never divides by zero.
    normalizedTime_ += deltaTime * rate / compiled.State.Length;
    // Only the lower end is clamped. Time may grow past 1 so that exit times above 1 can be
    // reached, while Progress holds the pose at 1.
    if (!compiled.State.Loop && normalizedTime_ < 0.0f) normalizedTime_ = 0.0f;
    TakeTransition(previous);
}

void Animator::ApplyPose() {
    const auto& state = controller_->States()[static_cast<std::size_t>(state_)].State;
    if (!state.Pose) return;
    const float progress = Progress(normalizedTime_, state.Loop);
    SafeCall(*this, "Animator pose", [&] { state.Pose(*this, progress); });
}

// A deltaTime of 0 leaves the time alone but still tests transitions, so the state can change
// before the pose is applied.
void Animator::Update(float deltaTime) {
    if (!controller_) return;
    // A NaN or infinite step would otherwise spread into normalizedTime_ and stay there.
    if (!std::isfinite(deltaTime)) {
        Log::Error(Describe() + ": update time is not finite");
        return;
    }
    Advance(deltaTime);
    ApplyPose();
}

void Animator::OnEnable() {
    // Without a current host registered_ stays false, so a later OnEnable can still register.
    if (registered_ || !Host::HasCurrent()) return;
    registered_ = true;
    AnimationSystem::Of(Host::Current()).Add(*this);
}

void Animator::OnDisable() {
    if (registered_) {
        registered_ = false;
        if (Host::HasCurrent()) {
            if (auto* system = Host::Current().Find<AnimationSystem>()) system->Remove(*this);
        }
    }
    // Runs whether or not the animator was registered.
    if (!keepStateOnDisable_) Reset();
}

} // namespace Engine
