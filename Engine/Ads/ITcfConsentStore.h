#pragma once
#include <string>

namespace Engine::Ads {

// Where the consent form leaves the player's purpose answers ("1" or "0" per purpose,
// purpose 1 first), read back by the game.
class ITcfConsentStore {
public:
    static constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";

    virtual ~ITcfConsentStore() = default;
    // Empty when nothing is stored. May throw.
    virtual std::string PurposeConsents() const = 0;
    virtual void SetPurposeConsents(const std::string& text) = 0;
};

} // namespace Engine::Ads
