#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI

namespace Engine::Ads {

// The stand-in advert or consent form on screen: a card over everything. An advert counts
// down on unscaled time and ends by itself (finished) or at its button (not finished); the
// form ends at one of its two buttons. It destroys itself once it has ended.
class LocalAdPlaceholder final : public Behaviour {
public:
    struct Texts {
        std::string Title;
        std::string Body;
        // With "{0}" for the whole seconds left; empty for a form.
        std::string Countdown;
        std::string Primary;
        // Empty: one button only.
        std::string Secondary;
    };

    // seconds <= 0: no countdown. onEnd(true) when the time ran out or the primary button
    // of a form was pressed.
    void Setup(const Texts& texts, double seconds, bool tapCloses, std::function<void(bool)> onEnd);

    double SecondsLeft() const { return secondsLeft_; }
    const std::string& CountdownText() const;
    UI::Button* PrimaryButton() const { return primary_; }
    UI::Button* SecondaryButton() const { return secondary_; }
    UI::Button* TapArea() const { return tapArea_; }

    void Update() override;

private:
    void End(bool finished);
    void ShowCountdown();

    std::function<void(bool)> onEnd_;
    std::string countdownPattern_;
    double secondsLeft_ = 0.0;
    bool counting_ = false;
    bool ended_ = false;
    UI::TextLabel* countdown_ = nullptr;
    UI::Button* primary_ = nullptr;
    UI::Button* secondary_ = nullptr;
    UI::Button* tapArea_ = nullptr;
    std::vector<Subscription> clicks_;
};

} // namespace Engine::Ads
