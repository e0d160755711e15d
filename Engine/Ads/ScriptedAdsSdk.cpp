/*
 * Plays the ads SDK and its consent manager for tests: calls are logged and answered from public
 * fields and hooks, while events go out through Deliver, which picks the thread and the moment.
 * One mutex guards the call log and the raises held for Later, and it is released before a raise
 * or hook runs, so handlers may call back in. The public fields and hooks are read without it.
 */
#include "Engine/Ads/ScriptedAdsSdk.h"

#include <memory>
#include <stdexcept>
#include <thread>

namespace Engine::Ads {

std::vector<std::string> ScriptedAdsSdk::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void ScriptedAdsSdk::Log(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// InCall and Worker both finish raise before returning. Worker joins its thread, so the caller
// must hold no lock that raise needs, and an exception leaving raise there ends the program
// instead of reaching the caller.
void ScriptedAdsSdk::Deliver(Delivery delivery, std::function<void()> raise) {
    switch (delivery) {
    case Delivery::Never: return;
    case Delivery::InCall: raise(); return;
    case Delivery::Worker: std::thread(std::move(raise)).join(); return;
    case Delivery::Later: {
        std::lock_guard lock(mutex_);
        later_.push_back(std::move(raise));
        return;
    }
    }
}

void ScriptedAdsSdk::RaiseLater() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(mutex_);
        // Taking the list out first lets a raise call Deliver or Log without deadlock. A raise
        // added meanwhile with Later waits for the next RaiseLater.
        held.swap(later_);
    }
    for (auto& raise : held) raise();
}

std::size_t ScriptedAdsSdk::HeldForLater() const {
    std::lock_guard lock(mutex_);
    return later_.size();
}

// The flags change at once, whatever the delivery: after a success with Later, IsInitialized
// answers true before the event comes. A failure leaves Loaded as it was.
void ScriptedAdsSdk::AnswerInitialized(Delivery delivery, bool success, std::vector<std::string> errors) {
    Interstitial.Initialized = success;
    Rewarded.Initialized = success;
    if (success) {
        Interstitial.Loaded = true;
        Rewarded.Loaded = true;
    }
    Deliver(delivery, [this, errors = std::move(errors)] { Initialized.Raise(errors); });
}

void ScriptedAdsSdk::RaiseRevenue(Delivery delivery, const AdRevenueInfo& info) {
    // The record is captured by copy because with Later the caller's object may be gone when the
    // raise runs.
    Deliver(delivery, [this, info] {
        auto record = std::make_unique<AdRevenueInfo>(info);
        RevenueReceived.Raise(record.get());
        // The SDK reuses its object once the handlers are back.
        *record = AdRevenueInfo{"changed", "changed", "changed", "changed", "changed", -1.0, "changed", "changed"};
    });
}

void ScriptedAdsSdk::RaiseRevenueWithoutRecord(Delivery delivery) {
    Deliver(delivery, [this] { RevenueReceived.Raise(nullptr); });
}

void ScriptedAdsSdk::SetTestMode(bool enabled) { Log(std::string("SetTestMode(") + (enabled ? "1" : "0") + ")"); }

void ScriptedAdsSdk::SetLogLevel(SdkLogLevel level) {
    Log(std::string("SetLogLevel(") + (level == SdkLogLevel::Verbose ? "Verbose" : "None") + ")");
}

void ScriptedAdsSdk::SetAutoCache(AdType type, bool enabled) {
    Log(std::string("SetAutoCache(") + (type == AdType::Interstitial ? "Interstitial" : "Rewarded") +
        (enabled ? "" : ", off") + ")");
}

void ScriptedAdsSdk::Initialize(const std::string& appKey, const std::vector<AdType>& types) {
    Log("Initialize(" + appKey + ", " + std::to_string(types.size()) + " types)");
    if (OnInitialize) OnInitialize();
}

ScriptedAdsSdk::TypeState& ScriptedAdsSdk::State(AdType type) {
    if (StateThrows) throw std::runtime_error("SDK state unreadable");
    return type == AdType::Interstitial ? Interstitial : Rewarded;
}

bool ScriptedAdsSdk::IsInitialized(AdType type) { return State(type).Initialized; }
bool ScriptedAdsSdk::IsLoaded(AdType type) { return State(type).Loaded; }
bool ScriptedAdsSdk::CanShow(AdType type) { return State(type).Showable; }

bool ScriptedAdsSdk::ShowInterstitial() {
    // Logged before the hook runs, so the call is recorded even if the hook throws.
    Log("ShowInterstitial");
    return OnShowInterstitial ? OnShowInterstitial() : true;
}

bool ScriptedAdsSdk::ShowRewardedVideo() {
    Log("ShowRewardedVideo");
    return OnShowRewarded ? OnShowRewarded() : true;
}

std::vector<std::string> ScriptedAdsSdk::NetworkNames(AdType) {
    if (NetworksThrow) throw std::runtime_error("no adapters list");
    return Networks;
}

ConsentStatus ScriptedAdsSdk::GetConsentStatus() {
    if (ConsentThrows) throw std::runtime_error("consent manager gone");
    return Consent;
}

PrivacyOptionsStatus ScriptedAdsSdk::GetPrivacyOptionsStatus() {
    if (ConsentThrows) throw std::runtime_error("consent manager gone");
    return PrivacyOptions;
}

void ScriptedAdsSdk::ShowPrivacyOptionsForm() {
    Log("ShowPrivacyOptionsForm");
    if (OnShowPrivacyForm) OnShowPrivacyForm();
}

std::string MemoryTcfConsentStore::PurposeConsents() const {
    if (Throws) throw std::runtime_error("preferences unavailable");
    return Text;
}

} // namespace Engine::Ads
