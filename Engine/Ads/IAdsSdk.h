#pragma once
#include <string>
#include <vector>

#include "Engine/Ads/AdsTypes.h"
#include "Engine/Ads/IConsentManager.h"
#include "Engine/Ads/SdkEvent.h"

namespace Engine::Ads {

// The ads-mediation SDK as the game calls it. Calls come from the main thread and may
// throw; events may be raised from any thread, so a listener only hands them on.
class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;

    virtual void SetTestMode(bool enabled) = 0;
    virtual void SetLogLevel(SdkLogLevel level) = 0;
    virtual void SetAutoCache(AdType type, bool enabled) = 0;
    virtual void Initialize(const std::string& appKey, const std::vector<AdType>& types) = 0;

    virtual bool IsInitialized(AdType type) = 0;
    virtual bool IsLoaded(AdType type) = 0;
    virtual bool CanShow(AdType type) = 0;
    // Whether the SDK took the request.
    virtual bool ShowInterstitial() = 0;
    virtual bool ShowRewardedVideo() = 0;
    virtual std::vector<std::string> NetworkNames(AdType type) = 0;

    // The single consent manager; null when the SDK has none.
    virtual IConsentManager* ConsentManager() = 0;

    // With the initialisation's error texts.
    SdkEvent<const std::vector<std::string>&> Initialized;
    // Null when the event carries no record; the record lives only while handlers run.
    SdkEvent<const AdRevenueInfo*> RevenueReceived;

    SdkEvent<bool> InterstitialLoaded; // is precache
    SdkEvent<> InterstitialFailedToLoad;
    SdkEvent<> InterstitialExpired;
    SdkEvent<> InterstitialShown;
    SdkEvent<> InterstitialClosed;
    SdkEvent<> InterstitialShowFailed;

    SdkEvent<bool> RewardedLoaded; // is precache
    SdkEvent<> RewardedShown;
    SdkEvent<> RewardedFinished;
    SdkEvent<bool> RewardedClosed; // finished
    SdkEvent<> RewardedShowFailed;
    SdkEvent<> RewardedFailedToLoad;
};

} // namespace Engine::Ads
