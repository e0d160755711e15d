#pragma once
#include <string>

#include "Engine/Scene/Component.h"

namespace Infrastructure::Services::PlayerSaves {

// The key of a saved scene object in the save tree.
class SaveIdentity final : public Engine::Component {
public:
    // Set in the scene, or at run time for objects spawned during play.
    std::string Id;

    void SetId(std::string id) { Id = std::move(id); }

    // Id when it is not blank; otherwise the scene's path, "/", and the names of the
    // object and its parents from the top of the hierarchy down, joined by "/".
    std::string RuntimeId() const;
};

} // namespace Infrastructure::Services::PlayerSaves
