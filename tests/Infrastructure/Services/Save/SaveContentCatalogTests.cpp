/*
 * Checks the lookups that turn saved ids back into items, items into world templates, and
 * transforms into saved identities. Items are built in memory and handed to a resolver or catalog
 * through its constructor or Configure; the tests then ask by id or pointer and compare the
 * returned pointers, so an equal-looking copy would not pass. The last test loads a scene because
 * a fallback identity is made from the object's place in the hierarchy.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SaveIdentityResolver.h"

namespace {

using namespace Infrastructure::Services::Save;
using Config::Inventory::Item::InventoryItemConfig;

// The asset name may be a slash path. With a blank id, its last segment becomes the lookup key:
// "Items/Seeds/Unnamed" is found as "Unnamed".
std::shared_ptr<InventoryItemConfig> Item(const std::string& asset, const std::string& id) {
    auto item = std::make_shared<InventoryItemConfig>();
    item->SetName(asset);
    item->Id = id;
    return item;
}

TEST(SaveItemResolver, FindsTheFirstItemOfAnIdOrdinallyAndNeverABlankOne) {
    const auto first = Item("Items/A", "pea_shooter");
    const auto second = Item("Items/B", "pea_shooter");
    const auto unnamed = Item("Items/Seeds/Unnamed", "");
    // The leading null has to be skipped, and two items share an id, so the list order decides:
    // the lookup must give first, not second.
    SaveItemResolver resolver({nullptr, first, second, unnamed});
    struct Case {
        const char* Id;
        const InventoryItemConfig* Expected;
    };
    // "Pea_Shooter" misses because case counts. Blank ids find nothing even though the list holds
    // an item whose own id is blank.
    for (const Case& c : {Case{"pea_shooter", first.get()}, Case{"Unnamed", unnamed.get()},
                          Case{"Pea_Shooter", nullptr}, Case{" ", nullptr}, Case{"", nullptr}, Case{"missing", nullptr}}) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(resolver.ResolveItem(c.Id).get(), c.Expected);
    }
}

TEST(SaveItemResolver, AskedBeforeItKnowsAnythingItTriesAgainLater) {
    SaveItemResolver resolver;
    EXPECT_EQ(resolver.ResolveItem("soil"), nullptr);
    const auto soil = Item("Items/Soil", "soil");
    // The earlier miss must not be remembered: the same id is asked again after Configure and has
    // to be found.
    resolver.Configure({soil});
    EXPECT_EQ(resolver.ResolveItem("soil"), soil);
}

TEST(SaveContentCatalog, TheFirstPairWithATemplateGivesTheWorldItemTemplate) {
    Engine::Host host;
    const Engine::Template& corpse = host.Templates().Register("Corpse", [](Engine::GameObject&) {});
    const auto item = Item("Items/Corpse", "zombie_corpse");
    const auto other = Item("Items/Soil", "soil");
    SaveContentCatalog catalog;
    const Engine::Template* found = nullptr;
    EXPECT_FALSE(catalog.TryGetWorldItemTemplate(item.get(), found)) << "nothing configured";
    // A pair without a template is passed over, so item gets its template from the third pair,
    // while other has only a null pair and counts as not found.
    catalog.Configure({item, other}, {{item, nullptr}, {other, nullptr}, {item, &corpse}}, nullptr);
    EXPECT_TRUE(catalog.TryGetWorldItemTemplate(item.get(), found));
    EXPECT_EQ(found, &corpse);
    // found still points at the corpse template here, so the null check at the end shows that a
    // failed lookup clears the output.
    EXPECT_FALSE(catalog.TryGetWorldItemTemplate(other.get(), found));
    EXPECT_FALSE(catalog.TryGetWorldItemTemplate(nullptr, found));
    EXPECT_EQ(found, nullptr);
}

TEST(SaveContentCatalog, AnIdThatNoLongerResolvesIsLoggedOncePerSection) {
    SaveContentCatalog catalog;
    catalog.Configure({Item("Items/Soil", "soil")}, {}, nullptr);
    Engine::CaptureLogScope log;
    // Three rounds ask for the unknown id in two sections. The warnings are counted per id and
    // section, giving 2 instead of 6, and a blank id adds none.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(catalog.ResolveSavedItem("old_seed", "Inventory"), nullptr);
        EXPECT_EQ(catalog.ResolveSavedItem("old_seed", "WorldItems"), nullptr);
        EXPECT_EQ(catalog.ResolveSavedItem("", "Inventory"), nullptr);
    }
    EXPECT_NE(catalog.ResolveSavedItem("soil", "Inventory"), nullptr);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Save: the item 'old_seed' in section 'Inventory' is not a known item; its record is skipped."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "'old_seed' in section 'WorldItems'"));
}

TEST(SaveIdentityResolver, GivesTheIdOrTheScenePathAndNothingWithoutAnIdentity) {
    Engine::Host host;
    host.Scenes().Register("Garden", [](Engine::Scene&) {});
    host.Scenes().LoadScene("Garden");
    Engine::Scene& scene = *host.Scenes().ActiveScene();
    Engine::GameObject& named = scene.CreateGameObject("Pot");
    named.AddComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>().SetId("pot-1");
    Engine::GameObject& shelf = scene.CreateGameObject("Shelf");
    Engine::GameObject& unnamed = shelf.CreateChild("Box");
    // SetId is not called, so the identity falls back to the scene path followed by the ancestor
    // names, here "/Shelf/Box".
    unnamed.AddComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
    Engine::GameObject& bare = scene.CreateGameObject("Bare");
    SaveIdentityResolver resolver;
    // Starts with text in it; a lookup that fails must empty it, so a caller cannot pick up the
    // identity of an earlier object.
    std::string id = "left over";
    EXPECT_TRUE(resolver.TryGetIdentity(&named.GetTransform(), id));
    EXPECT_EQ(id, "pot-1");
    EXPECT_TRUE(resolver.TryGetIdentity(&unnamed.GetTransform(), id));
    EXPECT_EQ(id, scene.Path() + "/Shelf/Box");
    EXPECT_FALSE(resolver.TryGetIdentity(&bare.GetTransform(), id));
    EXPECT_EQ(id, "");
    EXPECT_FALSE(resolver.TryGetIdentity(nullptr, id));
}

} // namespace
