#pragma once
#include <memory>

#include "Engine/Ads/IAdsSdk.h"
#include "Engine/Ads/ITcfConsentStore.h"

namespace Engine {
class Host;
class IStoredSettings;
} // namespace Engine

namespace Engine::Ads {

// The ads SDK a platform offers, if any: the desktop offers none unless the app installs
// a stand-in.
class AdsSdk {
public:
    static IAdsSdk* Find(const Host& host);
    static void Install(Host& host, std::shared_ptr<IAdsSdk> sdk);
};

// The purpose answers kept in the stored settings.
class StoredTcfConsentStore final : public ITcfConsentStore {
public:
    explicit StoredTcfConsentStore(IStoredSettings& settings) : settings_(settings) {}
    std::string PurposeConsents() const override;
    void SetPurposeConsents(const std::string& text) override;

private:
    IStoredSettings& settings_;
};

} // namespace Engine::Ads
