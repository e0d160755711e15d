/*
 * Builds the fallback key by walking from the object up through its parents and writing the
 * collected names in reverse. Renaming or reparenting an object without an Id therefore changes
 * its key.
 */
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"

#include <vector>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {

std::string SaveIdentity::RuntimeId() const {
    if (!IsBlankText(Id)) return Id;
    const Engine::GameObject& self = GetGameObject();
    std::vector<const std::string*> names;
    for (const Engine::GameObject* object = &self; object != nullptr; object = object->Parent()) {
        names.push_back(&object->Name());
    }
    // An object outside a scene gets an empty prefix: B under A gives "/A/B".
    std::string path = self.GetScene() != nullptr ? self.GetScene()->Path() : std::string();
    path += '/';
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

} // namespace Infrastructure::Services::PlayerSaves
