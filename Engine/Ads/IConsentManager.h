#pragma once
#include <optional>

#include "Engine/Ads/AdsTypes.h"
#include "Engine/Ads/SdkEvent.h"

namespace Engine::Ads {

// The SDK's consent manager. Calls come from the main thread and may throw; the
// dismissal may be raised from any thread.
class IConsentManager {
public:
    virtual ~IConsentManager() = default;

    virtual ConsentStatus GetConsentStatus() = 0;
    virtual PrivacyOptionsStatus GetPrivacyOptionsStatus() = 0;
    virtual void ShowPrivacyOptionsForm() = 0;

    // The form closed, with an error or none.
    SdkEvent<std::optional<FormError>> FormDismissed;
};

} // namespace Engine::Ads
