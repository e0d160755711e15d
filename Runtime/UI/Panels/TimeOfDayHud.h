#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"

namespace Engine::UI {
class TextLabel;
}
namespace Runtime::Environment {
class GameCalendar;
class TimeOfDayController;
} // namespace Runtime::Environment

namespace Runtime::UI::Panels {

// The calendar day, the part of the day and the clock, redrawn a few times a second of
// real time, also while the simulation is paused. The label translates the text.
class TimeOfDayHud final : public Engine::Behaviour {
public:
    static constexpr float MinimumRefreshInterval = 0.05f;

    // Set by the scene builder; all three required.
    Environment::TimeOfDayController* controller = nullptr;
    Environment::GameCalendar* Calendar = nullptr;
    Engine::UI::TextLabel* label = nullptr;
    float refreshInterval = 0.25f;
    bool stackedLayout = false;

    // The label's text for a day, an hour of the day and its part.
    static std::string Format(int day, float hour, int phase, bool stacked);

    void Refresh();

    void Awake() override;
    void Update() override;

private:
    double nextRefreshTime_ = 0.0;
};

} // namespace Runtime::UI::Panels
