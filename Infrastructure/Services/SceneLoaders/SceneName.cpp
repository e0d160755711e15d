/*
 * Gives each scene value the text it is loaded by.
 */
#include "Infrastructure/Services/SceneLoaders/SceneName.h"

#include "Engine/Core/Errors.h"

namespace Infrastructure::Services::SceneLoaders {

std::string ToString(SceneName scene) {
    switch (scene) {
    case SceneName::Init: return "Init";
    case SceneName::Gameplay: return "Gameplay";
    }
    // Reached by a number cast to the enum: 7 throws "Unknown scene 7."
    throw Engine::ArgumentOutOfRangeError("Unknown scene " + std::to_string(static_cast<int>(scene)) +
                                          ".");
}

} // namespace Infrastructure::Services::SceneLoaders
