/*
 * Inspects a built gameplay scene through its installer at two levels. The broader check gathers
 * content and merchant problems and only returns them, while the narrower one looks just for
 * schedules that are absent from objects the scene does have. The stop function acts on the
 * narrower list alone: it destroys the scene's root objects and throws. Both checks only read the
 * installer, so its fields must be filled before they run.
 */
#include "Content/Scenes/GameplaySceneCheck.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"

#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Shop/MerchantVisitController.h"

namespace Content {

namespace {
// An empty string counts as blank too, because all_of is true for an empty range. The unsigned
// char parameter matters: isspace is undefined for negative values, which plain char can give for
// non-ASCII bytes.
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
        // Tested apart from the item above, so one world item can add two problems.
        const auto* identity = item->GetComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
        if (!identity || IsBlank(identity->Id)) {
            problems.push_back("Gameplay scene: world item '" + name + "' has no save id.");
        }
    }
    // The composition root binds the merchant only when the scene has it all.
    if (!installer.MerchantCatalog) problems.emplace_back("Gameplay scene: the merchant has no catalogue.");
    if (!installer.MerchantDeliveryChest) problems.emplace_back("Gameplay scene: the merchant has no delivery chest.");
    if (!installer.MerchantVisitController || !installer.MerchantVisitController->Schedule) {
        problems.emplace_back("Gameplay scene: the merchant truck or its schedule is missing.");
    }
    return problems;
}

std::vector<std::string> CheckGameplaySceneCanRun(const Runtime::Installers::GameplayInstaller& installer) {
    std::vector<std::string> problems;
    // A scene with no wave director passes; only a director without its schedule stops the scene.
    if (installer.WaveDirector && !installer.WaveDirector->Schedule) {
        problems.emplace_back("Gameplay scene: the wave schedule did not load.");
    }
    if (installer.MerchantVisitController && !installer.MerchantVisitController->Schedule) {
        problems.emplace_back("Gameplay scene: the merchant's schedule did not load.");
    }
    return problems;
}

void StopGameplaySceneUnlessItCanRun(Engine::Scene& scene) {
    const auto* installer = scene.FindFirst<Runtime::Installers::GameplayInstaller>(true);
    if (installer == nullptr) return;
    const std::vector<std::string> problems = CheckGameplaySceneCanRun(*installer);
    if (problems.empty()) return;
    std::string reasons;
    for (const std::string& problem : problems) reasons += (reasons.empty() ? "" : " ") + problem;
    // The reasons are already copied into a string, since the installer belongs to the scene being
    // destroyed.
    for (Engine::GameObject* root : scene.RootGameObjects()) Engine::Destroy(*root);
    throw Engine::InvalidDataError("The Gameplay scene cannot run: " + reasons);
}

} // namespace Content
