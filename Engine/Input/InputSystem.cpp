/*
 * Runs input for one host from a begin-frame hook: the backend's events are collected into a
 * buffer, folded into the state that keys and axes are read from, and copied to the recording
 * while one is on. Cursor and pointer wishes are kept here and sent to the backend as a set. That
 * split lets Install change the device under a live system without losing either.
 */
#include "Engine/Input/InputSystem.h"

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/ScriptedInputBackend.h"

namespace Engine {
namespace {

// After any BeginFrame hook of the same phase with a lower order (a window's event pump).
constexpr int InputHookOrder = 100;

// Two keys for the same side count once: D with RightArrow gives 1 - 0 = 1, not 2.
float KeyAxis(const InputState& s, KeyCode positiveA, KeyCode positiveB, KeyCode negativeA, KeyCode negativeB) {
    const float positive = s.GetKey(positiveA) || s.GetKey(positiveB) ? 1.0f : 0.0f;
    const float negative = s.GetKey(negativeA) || s.GetKey(negativeB) ? 1.0f : 0.0f;
    return positive - negative;
}

} // namespace

InputSystem::InputSystem(std::shared_ptr<IInputBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) throw ArgumentNullError("backend");
}

InputSystem::~InputSystem() {
    // The hook holds a bare pointer to this system, so it must be gone before the object is. host_
    // is null when the system was built without Create, and then there is no hook to remove.
    if (host_) host_->RemoveFrameHook(hook_);
}

InputSystem& InputSystem::Create(Host& host, std::shared_ptr<IInputBackend> backend) {
    // SharedOf calls shared_from_this, which needs the object to be owned by a shared_ptr.
    auto system = std::make_shared<InputSystem>(std::move(backend));
    InputSystem* raw = system.get();
    host.Provide<InputSystem>(system);
    raw->host_ = &host;
    raw->hook_ = host.AddFrameHook(FramePhase::BeginFrame, [raw] { raw->BeginFrame(); }, InputHookOrder);
    return *raw;
}

InputSystem& InputSystem::Of(Host& host) {
    if (InputSystem* existing = Find(host)) return *existing;
    if (!host.Options().Headless) Log::Warning("No input backend is installed: keyboard, mouse and touch are not read");
    return Create(host, std::make_shared<ScriptedInputBackend>());
}

std::shared_ptr<InputSystem> InputSystem::SharedOf(Host& host) { return Of(host).shared_from_this(); }

InputSystem* InputSystem::Find(const Host& host) { return host.Find<InputSystem>(); }

InputSystem& InputSystem::Install(Host& host, std::shared_ptr<IInputBackend> backend) {
    // Checked before the lookup, so a null can't replace a working backend.
    if (!backend) throw ArgumentNullError("backend");
    if (InputSystem* existing = Find(host)) {
        existing->backend_ = std::move(backend);
        // Settings made earlier went to the old backend, so the new one has to be told.
        existing->ApplyPointer();
        return *existing;
    }
    return Create(host, std::move(backend));
}

void InputSystem::BeginFrame() {
    // The scripted backend appends, so without this the previous frame's events would be applied
    // again.
    events_.clear();
    backend_->CollectFrameEvents(events_);
    state_.ApplyFrame(events_);
    if (recording_) {
        // If recording starts when frames_ is 40, the next call still sees 40 and writes frame 0;
        // the one after writes 1. This relies on frames_ being raised last.
        const int frame = static_cast<int>(frames_ - recordStart_);
        for (const InputEvent& e : events_) recorded_.push_back({frame, e});
    }
    ++frames_;
}

float InputSystem::GetAxis(std::string_view name) {
    if (name == "Horizontal")
        return KeyAxis(state_, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    if (name == "Vertical")
        return KeyAxis(state_, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    if (name == "Mouse X") return state_.MouseDelta().x * MouseAxisScale;
    if (name == "Mouse Y") return state_.MouseDelta().y * MouseAxisScale;
    if (name == "Mouse ScrollWheel") return state_.ScrollDelta().y;
    if (unknownAxes_.find(name) == unknownAxes_.end()) {
        unknownAxes_.emplace(name);
        Log::Error("Input axis '" + std::string(name) + "' is not set up; it reads 0");
    }
    return 0.0f;
}

void InputSystem::SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    ApplyPointer();
}

void InputSystem::SetLockState(CursorLockMode mode) {
    lockState_ = mode;
    ApplyPointer();
}

void InputSystem::SetRelativeMouseMode(bool enabled) {
    relativeRequested_ = enabled;
    ApplyPointer();
}

void InputSystem::ApplyPointer() {
    backend_->SetCursorConfined(lockState_ == CursorLockMode::Confined);
    // Either request is enough, so leaving Locked keeps relative mode on if it was also asked for
    // directly.
    backend_->SetRelativeMouseMode(relativeRequested_ || lockState_ == CursorLockMode::Locked);
    backend_->SetCursorVisible(cursorVisible_);
}

void InputSystem::StartRecording() {
    recorded_.clear();
    recording_ = true;
    recordStart_ = frames_;
}

InputTimeline InputSystem::StopRecording() {
    recording_ = false;
    return std::move(recorded_);
}

} // namespace Engine
