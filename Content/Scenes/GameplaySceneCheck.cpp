#include "Content/Scenes/GameplaySceneCheck.h"

#include <algorithm>
#include <cctype>

#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"

namespace Content {

namespace {
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
} // namespace

std::vector<std::string> CheckGameplayScene(const Runtime::Installers::GameplayInstaller& installer) {
    std::vector<std::string> problems;
    for (const auto* item : installer.SceneWorldItems) {
        if (!item) {
            problems.emplace_back("Gameplay scene: an empty entry in the scene world items.");
            continue;
        }
        const std::string& name = item->GetGameObject().Name();
        if (!item->Item || IsBlank(item->Item->RuntimeId())) {
            problems.push_back("Gameplay scene: world item '" + name + "' has no item.");
        }
        const auto* identity = item->GetComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
        if (!identity || IsBlank(identity->Id)) {
            problems.push_back("Gameplay scene: world item '" + name + "' has no save id.");
        }
    }
    return problems;
}

} // namespace Content
