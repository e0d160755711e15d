#pragma once
#include <string>

namespace Runtime::UI::Common {

// The short on-screen notice: a blank message is ignored, a notice still showing is replaced.
class IGameplayNotificationService {
public:
    virtual ~IGameplayNotificationService() = default;
    virtual void Show(const std::string& message, float durationSeconds) = 0;
};

} // namespace Runtime::UI::Common
