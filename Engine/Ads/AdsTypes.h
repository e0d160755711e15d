#pragma once
#include <string>

namespace Engine::Ads {

enum class AdType { Interstitial, Rewarded };

// One impression's revenue as the SDK reports it.
struct AdRevenueInfo {
    std::string AdType;
    std::string NetworkName;
    std::string AdUnitName;
    std::string DemandSource;
    std::string Placement;
    double Revenue = 0.0;
    std::string Currency;
    std::string RevenuePrecision;
};

enum class ConsentStatus { Undetermined, Required, NotRequired, Obtained };
enum class PrivacyOptionsStatus { Undetermined, Required, NotRequired };
enum class SdkLogLevel { None, Verbose };

// Why the privacy form closed badly; an empty name means no error.
struct FormError {
    std::string Name;
};

} // namespace Engine::Ads
