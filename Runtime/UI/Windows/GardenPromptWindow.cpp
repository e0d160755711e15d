/*
 * Carries the shared life of a modal prompt: wiring in Awake, an opening animation driven by
 * Update, and the return to the HUD window with a flag written to the save. Open takes the modal
 * scopes and restarts the animation; Apply turns progress into looks and into opened_, which gates
 * input. Close, disabling and destruction each release the scopes. A subclass passes the services
 * through Bind and supplies the duration, the wiring and the closing button check.
 */
#include "Runtime/UI/Windows/GardenPromptWindow.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Windows {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// typeid on the dereferenced pointer gives the object's real class, so null is ruled out first.
bool GardenPromptWindow::IsHud(const IWindow* window) { return window && typeid(*window) == typeid(MainWindow); }

void GardenPromptWindow::Bind(IWindowsController* windows, PlayerSaves::IPlayerSaveService* saves,
                              Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                              Environment::IGameClock* clock,
                              Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                              Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    windows_ = windows;
    saves_ = saves;
    saveRequests_ = saveRequests;
    clock_ = clock;
    controls_ = controls;
    cursor_ = cursor;
}

bool GardenPromptWindow::CanOpen() const { return MissingCloseButton() == nullptr; }

bool GardenPromptWindow::AcceptsInput() const { return opened_ && IsOpen(); }

void GardenPromptWindow::ReportMissingButton() {
    const char* missing = MissingCloseButton();
    if (!missing || reported_) return;
    // Awake, Initialize and Open can all report, so the flag keeps it to one log line per window.
    reported_ = true;
    Engine::Log::Error(Engine::ShortTypeName(typeid(*this)) + ": " + missing +
                       " is not set, so nothing could close the prompt; it will not open.");
}

void GardenPromptWindow::Awake() {
    WindowBase::Awake();
    // Cleared before Wire fills the list, so a repeated Awake does not pile up old subscriptions
    // in it.
    clicks_.clear();
    Wire();
    ReportMissingButton();
}

void GardenPromptWindow::Initialize() {
    WindowBase::Initialize();
    // The controller may initialise a window before it wakes.
    ReportMissingButton();
}

void GardenPromptWindow::Click(Engine::UI::Button* button, std::function<void()> action) {
    if (button) clicks_.push_back(button->OnClick().Add(std::move(action)));
}

void GardenPromptWindow::Open() {
    if (!CanOpen()) {
        ReportMissingButton();
        return;
    }
    WindowBase::Open();
    GetRoot().GetTransform().SetAsLastSibling();
    scopes_.TakeModal(clock_, this, controls_, cursor_);
    elapsed_ = 0.0f;
    opened_ = false;
    // Sets the starting look at once, with alpha 0, scale 0.96 and input off, so nothing of an
    // earlier opening shows.
    Apply(0.0f);
    OnOpened();
}

void GardenPromptWindow::Close() {
    WindowBase::Close();
    opened_ = false;
    Release();
}

void GardenPromptWindow::Release() { scopes_.ReleaseModal(); }

void GardenPromptWindow::OnDisable() { Release(); }

void GardenPromptWindow::OnDestroy() {
    Release();
    clicks_.clear();
}

void GardenPromptWindow::Update() {
    if (!IsOpen() || opened_) return;
    const float duration = OpeningSeconds();
    elapsed_ += Engine::Time::UnscaledDeltaTime();
    // A duration of zero or less jumps straight to the end, which avoids the division and still
    // turns input on.
    Apply(duration > 0.0f ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f);
}

void GardenPromptWindow::Apply(float t) {
    // Cubic ease-out, fast at first: t = 0.5 gives a = 1 - 0.125 = 0.875 and a scale of 0.96 +
    // 0.04 * 0.875 = 0.995.
    const float a = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    if (CanvasGroup) CanvasGroup->SetAlpha(a);
    if (Content) {
        const float scale = StartScale + (1.0f - StartScale) * std::clamp(a, 0.0f, 1.0f);
        Content->SetLocalScale({scale, scale, scale});
    }
    opened_ = t >= 1.0f;
    SetInputReady(opened_);
}

void GardenPromptWindow::SetInputReady(bool ready) {
    if (CanvasGroup) CanvasGroup->SetInteractable(ready);
}

PlayerSaves::RunStateSaveData* GardenPromptWindow::RunState() {
    if (!saves_) return nullptr;
    PlayerSaves::PlayerSaveData& data = saves_->Data();
    if (!data.RunState) data.RunState.emplace();
    return &*data.RunState;
}

void GardenPromptWindow::MarkShown(RunStateFlag flag) {
    PlayerSaves::RunStateSaveData* state = RunState();
    // A flag already set asks for no checkpoint, so repeated calls request no extra save.
    if (!state || state->*flag) return;
    state->*flag = true;
    if (saveRequests_) saveRequests_->RequestCheckpoint();
}

void GardenPromptWindow::Acknowledge(RunStateFlag flag) {
    if (PlayerSaves::RunStateSaveData* state = RunState()) state->*flag = true;
    ReturnToGame();
    // Asked for after the window switch and, unlike in MarkShown, even when the flag was already
    // set.
    if (saveRequests_) saveRequests_->RequestCheckpoint();
}

void GardenPromptWindow::ReturnToGame() {
    // Without a controller the prompt closes itself, so that the pause does not stay held.
    if (windows_)
        windows_->Open<MainWindow>();
    else
        Close();
}

} // namespace Runtime::UI::Windows
