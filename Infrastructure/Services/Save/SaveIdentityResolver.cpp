/*
 * Looks up the save id of a scene component through the SaveIdentity on the same game object.
 */
#include "Infrastructure/Services/Save/SaveIdentityResolver.h"

#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::Save {

// The id is cleared first, so a false result leaves it empty and not holding an earlier value. A
// blank runtime id counts as none.
bool SaveIdentityResolver::TryGetIdentity(const Engine::Component* component, std::string& id) const {
    id.clear();
    if (component == nullptr) return false;
    const auto* identity = component->GetGameObject().GetComponent<PlayerSaves::SaveIdentity>();
    if (identity == nullptr) return false;
    std::string runtimeId = identity->RuntimeId();
    if (PlayerSaves::IsBlankText(runtimeId)) return false;
    id = std::move(runtimeId);
    return true;
}

} // namespace Infrastructure::Services::Save
