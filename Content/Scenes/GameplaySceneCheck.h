#pragma once
#include <string>
#include <vector>

namespace Engine { class Scene; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

// Problems of the built Gameplay scene that would break play or saving, each naming the
// object; empty when the content is sound.
std::vector<std::string> CheckGameplayScene(const Runtime::Installers::GameplayInstaller& installer);

// Problems that stop the scene: a schedule the scene names that did not load. Played on,
// such a scene would run without waves or visits and save a continued wave as finished.
std::vector<std::string> CheckGameplaySceneCanRun(const Runtime::Installers::GameplayInstaller& installer);

// Run on the built scene: when it cannot run, every object of it goes, so nothing is
// installed, plays on or overwrites the save, and an invalid-data error names the problems.
void StopGameplaySceneUnlessItCanRun(Engine::Scene& scene);

} // namespace Content
