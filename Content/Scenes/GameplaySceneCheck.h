#pragma once
#include <string>
#include <vector>

namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

// Problems of the built Gameplay scene that would break play or saving, each naming the
// object; empty when the content is sound.
std::vector<std::string> CheckGameplayScene(const Runtime::Installers::GameplayInstaller& installer);

// Problems that stop the scene: a schedule the scene names that did not load. Played on,
// such a scene would run without waves or visits and save a continued wave as finished.
std::vector<std::string> CheckGameplaySceneCanRun(const Runtime::Installers::GameplayInstaller& installer);

} // namespace Content
