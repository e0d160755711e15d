/*
 * Turns an ad revenue record into one telemetry event. Track checks that the record exists, then
 * its revenue, then its currency; the first failure sends an invalid event with the reason and
 * ends there. A record that passes has its texts tidied and is sent under names that depend on
 * test mode.
 */
#include "Runtime/AnalyticsIntegration/AdRevenueTelemetry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "Engine/Ads/AdsTypes.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"

namespace Runtime::AnalyticsIntegration {
namespace {

// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// matters: std::isspace is undefined for negative values.
bool IsBlank(const std::string& value) {
    return std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Trim(const std::string& value) {
    const auto first = value.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return {};
    const auto last = value.find_last_not_of(" \t\n\r\f\v");
    // Both positions are inclusive, hence the + 1: " usd " has first 1 and last 3, which keeps 3
    // characters.
    return value.substr(first, last - first + 1);
}

std::string Upper(std::string value) {
    for (char& c : value)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return value;
}

} // namespace

std::string AdRevenueTelemetry::Text(const std::string& value) {
    if (IsBlank(value)) return "unknown";
    // Count code points by their lead bytes; stop at the 101st lead byte.
    std::size_t points = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them means the cut below falls
        // at the start of a character, never inside one.
        if ((byte & 0xC0) == 0x80) continue;
        if (points == MaxTextCodePoints) return value.substr(0, i);
        ++points;
    }
    return value;
}

// Case and separators are dropped first, so "Rewarded_Video" becomes "rewardedvideo" and gives
// "rewarded". Unlisted text, empty included, gives "unknown", which limits the results to five
// values.
std::string AdRevenueTelemetry::NormalizeFormat(const std::string& value) {
    std::string text;
    for (char c : value) {
        if (c == '_' || c == '-' || c == ' ') continue;
        text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (text == "rewarded" || text == "rewardedvideo") return "rewarded";
    if (text == "interstitial" || text == "interstitialvideo") return "interstitial";
    if (text == "banner") return "banner";
    if (text == "mrec") return "mrec";
    return "unknown";
}

void AdRevenueTelemetry::Invalid(const std::string& reason, bool testMode) {
    Telemetry::GameTelemetry::Track(
        "ad_revenue_invalid",
        {{"ad_platform", AdsRuntime::SdkName}, {"reason", reason}, {"test_mode", testMode ? 1 : 0}});
}

void AdRevenueTelemetry::Track(const Engine::Ads::AdRevenueInfo* record, bool testMode, const std::string& placement) {
    if (!record) return Invalid("missing_payload", testMode);
    // The finite check is needed because NaN < 0.0 is false. Zero revenue is accepted.
    if (!std::isfinite(record->Revenue) || record->Revenue < 0.0) return Invalid("invalid_value", testMode);
    // Tidied before the check, so " usd " is sent as "USD", while "US" fails on its length.
    const std::string currency = Upper(Trim(record->Currency));
    if (currency.size() != 3 || !std::all_of(currency.begin(), currency.end(), IsLetter))
        return Invalid("invalid_currency", testMode);
    // Test records use another event name and other keys for amount and currency, so their amounts
    // do not add to the live "value".
    Telemetry::GameTelemetry::Track(testMode ? "ad_revenue_test" : "ad_impression",
                                    {{"ad_platform", AdsRuntime::SdkName},
                                     {"ad_source", Text(record->NetworkName)},
                                     {"ad_format", NormalizeFormat(record->AdType)},
                                     {"ad_unit_name", Text(record->AdUnitName)},
                                     {"placement", Text(placement)},
                                     {"sdk_placement", Text(record->Placement)},
                                     {"demand_source", Text(record->DemandSource)},
                                     {"revenue_precision", Text(record->RevenuePrecision)},
                                     {"test_mode", testMode ? 1 : 0},
                                     {testMode ? "reported_value" : "value", record->Revenue},
                                     {testMode ? "reported_currency" : "currency", currency}});
}

} // namespace Runtime::AnalyticsIntegration
