#pragma once
#include <string>

namespace Infrastructure::Services::SceneLoaders {

// The game's scenes; a scene is loaded by the text of its member's name.
enum class SceneName { Init = 0, Gameplay = 1 };

std::string ToString(SceneName scene);

} // namespace Infrastructure::Services::SceneLoaders
