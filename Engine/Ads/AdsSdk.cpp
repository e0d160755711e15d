/*
 * Registers and finds the ads SDK through the host, and keeps consent answers in the stored
 * settings.
 */
#include "Engine/Ads/AdsSdk.h"

#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Platform/IStoredSettings.h"

namespace Engine::Ads {

IAdsSdk* AdsSdk::Find(const Host& host) { return host.Find<IAdsSdk>(); }

void AdsSdk::Install(Host& host, std::shared_ptr<IAdsSdk> sdk) {
    // Refused before the host is touched.
    if (!sdk) throw ArgumentNullError("sdk");
    host.Provide<IAdsSdk>(std::move(sdk));
}

std::string StoredTcfConsentStore::PurposeConsents() const { return settings_.GetString(PurposeConsentsKey, ""); }

void StoredTcfConsentStore::SetPurposeConsents(const std::string& text) {
    settings_.SetString(PurposeConsentsKey, text);
    // Saved at once, so the answer doesn't wait for a later save.
    settings_.Save();
}

} // namespace Engine::Ads
