#pragma once
#include <string>
#include <vector>

namespace Runtime::Installers { class GameplayInstaller; }

namespace Content {

// Problems of the built Gameplay scene that would break play or saving, each naming the
// object; empty when the content is sound.
std::vector<std::string> CheckGameplayScene(const Runtime::Installers::GameplayInstaller& installer);

} // namespace Content
