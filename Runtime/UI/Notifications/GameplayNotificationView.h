#pragma once
#include <cstdint>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"

namespace Engine::UI {
class CanvasGroup;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::UI::Notifications {

// The toast: one short line that fades in, stays for the given real seconds and fades out.
// No queue: a new message replaces the text at once and fades back to full from wherever
// the toast stands. It never takes clicks, and runs on while the simulation is paused.
class GameplayNotificationView final : public Engine::Behaviour, public Common::IGameplayNotificationService {
public:
    static constexpr float MinimumHoldSeconds = 0.1f;

    // Set by the scene builder; both required.
    Engine::UI::CanvasGroup* CanvasGroup = nullptr;
    Engine::UI::TextLabel* MessageText = nullptr;
    float FadeDuration = 0.18f;
    // The pill on this object fits each message: as wide as the text with the label's
    // margins, between these widths, and taller when the text wraps at the widest. A
    // maximum of 0 keeps the authored size.
    float MinimumWidth = 0.0f;
    float MaximumWidth = 0.0f;
    float MinimumHeight = 0.0f;

    void Show(const std::string& message, float durationSeconds) override;
    bool IsShowing() const { return phase_ != Phase::Idle; }

    void Awake() override;
    void Update() override;

private:
    enum class Phase { Idle, FadingIn, Holding, FadingOut };

    bool HasParts() const;
    void FitToText();
    void StartFade(Phase phase, float target);
    void Step(float dt);

    Phase phase_ = Phase::Idle;
    float fadeStart_ = 0.0f;
    float fadeTarget_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float holdSeconds_ = 0.0f;
    float held_ = 0.0f;
    std::int64_t steppedFrame_ = -1;
    bool missingPartsLogged_ = false;
};

} // namespace Runtime::UI::Notifications
