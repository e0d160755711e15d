#pragma once
#include <string>

namespace Engine {
class Host;
enum class DesktopInputMode;
} // namespace Engine

namespace App {

// --ads: "placeholder" offers the local stand-in adverts, "no-fill" a stand-in that never
// has an advert; empty offers none, as a desktop has no ads SDK.
void InstallDesktopAds(Engine::Host& host, const std::string& mode, Engine::DesktopInputMode inputMode,
                       bool fasterThanRealTime);

} // namespace App
