#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Ads/IAdsSdk.h"
#include "Engine/Ads/IConsentManager.h"
#include "Engine/Ads/ITcfConsentStore.h"

namespace Engine::Ads {

// When a scripted event reaches its listeners.
enum class Delivery {
    Never,
    // Inside the call that caused it, on the caller's thread.
    InCall,
    // On a worker thread, before the call returns.
    Worker,
    // When the test calls RaiseLater, on its thread.
    Later,
};

// The ads SDK for tests: every answer scripted per call, every call logged.
class ScriptedAdsSdk final : public IAdsSdk, public IConsentManager {
public:
    struct TypeState {
        bool Initialized = false;
        bool Loaded = false;
        bool Showable = true;
    };
    TypeState Interstitial;
    TypeState Rewarded;
    // IsInitialized, IsLoaded and CanShow throw.
    bool StateThrows = false;
    std::vector<std::string> Networks{"scripted"};
    bool NetworksThrow = false;

    // Run inside the call; each may throw or raise events. Without one, Initialize does
    // nothing and the shows are accepted silently.
    std::function<void()> OnInitialize;
    std::function<bool()> OnShowInterstitial;
    std::function<bool()> OnShowRewarded;
    std::function<void()> OnShowPrivacyForm;

    bool HasConsentManager = true;
    bool ConsentThrows = false;
    ConsentStatus Consent = ConsentStatus::NotRequired;
    PrivacyOptionsStatus PrivacyOptions = PrivacyOptionsStatus::NotRequired;

    // "SetTestMode(1)", "SetLogLevel(Verbose)", "SetAutoCache(Interstitial)",
    // "Initialize(<key>)", "ShowInterstitial", "ShowRewardedVideo", "ShowPrivacyOptionsForm".
    std::vector<std::string> Calls() const;

    void Deliver(Delivery delivery, std::function<void()> raise);
    // Runs the raises held for later, in order.
    void RaiseLater();
    std::size_t HeldForLater() const;

    // Marks both types initialised (or not) and raises the initialised event.
    void AnswerInitialized(Delivery delivery, bool success, std::vector<std::string> errors = {});
    // Raises the revenue event with a copy of the record, then overwrites that copy, as an
    // SDK reusing its object would.
    void RaiseRevenue(Delivery delivery, const AdRevenueInfo& info);
    void RaiseRevenueWithoutRecord(Delivery delivery);

    void SetTestMode(bool enabled) override;
    void SetLogLevel(SdkLogLevel level) override;
    void SetAutoCache(AdType type, bool enabled) override;
    void Initialize(const std::string& appKey, const std::vector<AdType>& types) override;
    bool IsInitialized(AdType type) override;
    bool IsLoaded(AdType type) override;
    bool CanShow(AdType type) override;
    bool ShowInterstitial() override;
    bool ShowRewardedVideo() override;
    std::vector<std::string> NetworkNames(AdType type) override;
    IConsentManager* ConsentManager() override { return HasConsentManager ? this : nullptr; }

    ConsentStatus GetConsentStatus() override;
    PrivacyOptionsStatus GetPrivacyOptionsStatus() override;
    void ShowPrivacyOptionsForm() override;

private:
    TypeState& State(AdType type);
    void Log(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::function<void()>> later_;
};

// The purpose answers in memory, for tests.
class MemoryTcfConsentStore final : public ITcfConsentStore {
public:
    std::string Text;
    bool Throws = false;
    std::string PurposeConsents() const override;
    void SetPurposeConsents(const std::string& text) override { Text = text; }
};

} // namespace Engine::Ads
