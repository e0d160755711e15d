#pragma once
#include <functional>

#include "Engine/Scene/Behaviour.h"

namespace Runtime::AnalyticsIntegration {

// The game's one door to adverts, reached through Instance(). This build ships without an
// advert service, so nothing installs a runtime: Instance() is null and every caller takes
// its no-advert path. A runtime that can serve adverts lives on an object kept across scene
// loads and installs itself.
class AdsRuntime : public Engine::Behaviour {
public:
    // Null when adverts are off.
    static AdsRuntime* Instance();
    // Earliest load hook: no runtime.
    static void ResetStatics();
    // Replaces the installed runtime (null removes it); a destroyed runtime removes itself.
    static void Install(AdsRuntime* runtime);

    // A rewarded advert for the second chance. False, calling nothing, when no request can
    // start. Otherwise true, and later, on the main thread: onEarned once when the reward is
    // earned, onUnavailable when no advert could be shown, and onClosed(earned) once, last.
    // A request cut short by a scene change calls nothing.
    virtual bool RequestSecondChance(std::function<void()> onEarned, std::function<void(bool)> onClosed,
                                     std::function<void()> onUnavailable);

    // Whether the consent manager asks for a way to change the player's advert choices.
    virtual bool PrivacyOptionsRequired() const { return false; }
    // Shows the consent manager's privacy options form.
    virtual void ShowPrivacyOptions() {}

    void OnDestroy() override;
};

} // namespace Runtime::AnalyticsIntegration
