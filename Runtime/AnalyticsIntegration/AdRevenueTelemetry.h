#pragma once
#include <cstddef>
#include <string>

namespace Engine::Ads {
struct AdRevenueInfo;
}

namespace Runtime::AnalyticsIntegration {

// Checks an impression's revenue report and sends it as one event, or sends why it was
// rejected. Test-mode revenue goes to its own event and parameters, apart from real revenue.
class AdRevenueTelemetry {
public:
    AdRevenueTelemetry() = delete;

    static constexpr std::size_t MaxTextCodePoints = 100;

    // record may be null ("missing_payload").
    static void Track(const Engine::Ads::AdRevenueInfo* record, bool testMode, const std::string& placement);
    static void Invalid(const std::string& reason, bool testMode);
    // "unknown" when blank; else the first 100 code points, never cut inside a UTF-8 sequence.
    static std::string Text(const std::string& value);
    static std::string NormalizeFormat(const std::string& value);
    static bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
};

} // namespace Runtime::AnalyticsIntegration
