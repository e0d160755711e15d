/*
 * Checks how a save identity names its object: an explicit id wins, otherwise the name is the
 * scene path followed by the object names from the root down. One component is asked again after
 * each id change, so the answer must follow the current id.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"

namespace {

using Infrastructure::Services::PlayerSaves::SaveIdentity;

TEST(SaveIdentityTest, GivesItsIdOrTheObjectsPathInItsScene) {
    Engine::SceneManager scenes;
    Engine::Scene scene("Gameplay", 1, scenes);
    Engine::GameObject& pot = scene.CreateGameObject("Root").CreateChild("Garden").CreateChild("Pot");
    auto& identity = pot.AddComponent<SaveIdentity>();

    EXPECT_EQ(identity.RuntimeId(), scene.Path() + "/Root/Garden/Pot");
    // An id of spaces counts as no id, so the path is still used.
    identity.SetId("  ");
    EXPECT_EQ(identity.RuntimeId(), scene.Path() + "/Root/Garden/Pot");
    identity.SetId("PlacedPot_3");
    EXPECT_EQ(identity.RuntimeId(), "PlacedPot_3");

    auto& root = scene.CreateGameObject("Door").AddComponent<SaveIdentity>();
    EXPECT_EQ(root.RuntimeId(), scene.Path() + "/Door");
}

} // namespace
