/*
 * Turns the analytics enums into the names of their enumerators. The returned views point at
 * string literals, so they stay valid for the whole run and need no owner.
 */
#include "Engine/Analytics/AnalyticsTypes.h"

namespace Engine::Analytics {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it reads as the
    // catch-all problem, not as Available.
    return "UnavailableOther";
}

std::string_view ToString(ConsentType type) {
    switch (type) {
    case ConsentType::AnalyticsStorage: return "AnalyticsStorage";
    case ConsentType::AdStorage: return "AdStorage";
    case ConsentType::AdUserData: return "AdUserData";
    case ConsentType::AdPersonalization: return "AdPersonalization";
    }
    return "AnalyticsStorage";
}

std::string_view ToString(ConsentStatus status) {
    // Every value other than Granted reads as Denied.
    return status == ConsentStatus::Granted ? "Granted" : "Denied";
}

} // namespace Engine::Analytics
