#include "Runtime/AnalyticsIntegration/AdsRuntime.h"

#include "Engine/Scene/Object.h"

namespace Runtime::AnalyticsIntegration {

namespace {
Engine::WeakRef<AdsRuntime>& Installed() {
    static Engine::WeakRef<AdsRuntime> installed;
    return installed;
}
} // namespace

AdsRuntime* AdsRuntime::Instance() { return Installed().GetLive(); }

void AdsRuntime::ResetStatics() { Installed().Reset(); }

void AdsRuntime::Install(AdsRuntime* runtime) { Installed() = Engine::WeakRef<AdsRuntime>(runtime); }

bool AdsRuntime::RequestSecondChance(std::function<void()>, std::function<void(bool)>, std::function<void()>) {
    return false; // no advert service in this build
}

void AdsRuntime::OnDestroy() {
    if (Installed().Get() == this) Installed().Reset();
}

} // namespace Runtime::AnalyticsIntegration
