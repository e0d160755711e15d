#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Engine::Analytics {

// How the SDK's dependency check ended; everything but Available is a named problem.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// "Available", "UnavailableMissing"...
std::string_view ToString(DependencyStatus status);

enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

std::string_view ToString(ConsentType type);
std::string_view ToString(ConsentStatus status);

// One typed event parameter as the SDK takes it.
struct Parameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;

    bool operator==(const Parameter&) const = default;
};

} // namespace Engine::Analytics
