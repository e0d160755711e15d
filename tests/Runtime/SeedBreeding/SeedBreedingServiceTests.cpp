/*
 * Checks the discovery record of the breeding service on its own, with no scene, clock or
 * workbench. Each test builds a small catalogue, constructs a service on it and then compares what
 * is known before and after a discovery or a restore. The catalogue and items are kept in local
 * variables because the service and its queries receive raw pointers. Where events matter, a
 * Counter is attached after the preparation so that only the later changes count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BreedingFixtures.h"
#include "Engine/Core/Errors.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"

namespace {

using Config::Inventory::Item::ItemQuality;
using Runtime::SeedBreeding::SeedBreedingService;
using Runtime::SeedBreeding::SeedQualityDiscovery;
using namespace BreedingFixtures;

// Counts CatalogChanged from the moment it is built. The count is declared before the
// subscription, so it is already 0 when the handler is attached; the handler holds this, so the
// counter must not be moved.
struct Counter {
    explicit Counter(SeedBreedingService& service) : subscription(service.CatalogChanged.Add([this] { ++raised; })) {}
    int raised = 0;
    Engine::Subscription subscription;
};

TEST(SeedBreedingService, ABrokenOrMissingCatalogueStopsTheWiring) {
    EXPECT_THROW(SeedBreedingService(nullptr), Engine::ArgumentNullError);
    const auto a = MakeSeed("a"), b = MakeSeed("b");
    const auto m = MakeMaterial("m");
    // A circle: b is bred from a, and a is bred from b. No initial seed opens it, so neither could
    // be obtained first. The constructor refuses such a catalogue with an error of a different
    // type than the one for null.
    const auto broken = MakeCatalog({MakeRecipe("ab", a, m, b), MakeRecipe("ba", b, m, a)});
    EXPECT_THROW(SeedBreedingService{broken.get()}, Engine::InvalidOperationError);
}

TEST(SeedBreedingService, InitialSeedsAreKnownAtCommonWithoutAnEvent) {
    const auto start = MakeSeed("start");
    const auto m = MakeMaterial("m");
    // The null and the material are passed over without an error, and only the real seed becomes
    // known.
    const auto catalog = MakeCatalog({}, {start, nullptr, m});
    SeedBreedingService service(catalog.get());
    // Set to Epic first, so that reading Common afterwards proves the call wrote the value. The
    // null query below uses the same trick to show that a failed lookup also resets it to Common.
    ItemQuality quality = ItemQuality::Epic;
    EXPECT_TRUE(service.TryGetHighestDiscoveredQuality(start.get(), quality));
    EXPECT_EQ(quality, ItemQuality::Common);
    EXPECT_FALSE(service.IsSeedDiscovered(m.get())) << "a material is never a discovered seed";
    EXPECT_EQ(service.CaptureDiscoveredSeeds(), (std::vector<std::string>{"start"}));
    quality = ItemQuality::Epic;
    EXPECT_FALSE(service.TryGetHighestDiscoveredQuality(nullptr, quality));
    EXPECT_EQ(quality, ItemQuality::Common);
}

// The steps run against one service, so each starts from the quality the previous one left, and
// their order is part of the test.
TEST(SeedBreedingService, DiscoveryOnlyRises) {
    const auto seed = MakeSeed("s");
    const auto m = MakeMaterial("m");
    const auto catalog = MakeCatalog();
    SeedBreedingService service(catalog.get());
    Counter changed(service);
    struct Step {
        const InventoryItemConfig* item;
        ItemQuality quality;
        bool rises;
        ItemQuality highest;
    };
    // A repeat or a lower quality changes nothing. The value 9 lies above the known qualities and
    // is recorded as Epic, so the Rare after it is no longer a rise. The material and the null are
    // refused without touching the seed's record.
    const Step steps[] = {
        {seed.get(), ItemQuality::Rare, true, ItemQuality::Rare},
        {seed.get(), ItemQuality::Rare, false, ItemQuality::Rare},
        {seed.get(), ItemQuality::Common, false, ItemQuality::Rare},
        {seed.get(), static_cast<ItemQuality>(9), true, ItemQuality::Epic},
        {seed.get(), ItemQuality::Rare, false, ItemQuality::Epic},
        {m.get(), ItemQuality::Epic, false, ItemQuality::Epic},
        {nullptr, ItemQuality::Epic, false, ItemQuality::Epic},
    };
    // Goes up only on steps marked as rising, so it ends at 2: once for the first Rare and once
    // for the value held to Epic.
    int expectedEvents = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(service.DiscoverSeed(step.item, step.quality), step.rises);
        if (step.rises) ++expectedEvents;
        EXPECT_EQ(changed.raised, expectedEvents);
        ItemQuality highest;
        // Asks about the seed even on the steps that pass the material or null, to show that they
        // leave it alone.
        ASSERT_TRUE(service.TryGetHighestDiscoveredQuality(seed.get(), highest));
        EXPECT_EQ(highest, step.highest);
    }
    EXPECT_TRUE(service.IsQualityDiscovered(seed.get(), ItemQuality::Epic));
    EXPECT_FALSE(service.IsSeedDiscovered(m.get()));
}

// A recipe counts as discovered through its result seed. Knowing the base from the start is not
// enough, and the recipe can be found by its inputs while it is still undiscovered.
TEST(SeedBreedingService, RecipesAreDiscoveredWithTheirResult) {
    const auto base = MakeSeed("base"), result = MakeSeed("result");
    const auto m = MakeMaterial("m");
    const auto recipe = MakeRecipe("r", base, m, result);
    const auto catalog = MakeCatalog({recipe}, {base});
    SeedBreedingService service(catalog.get());
    EXPECT_EQ(service.FindRecipe(base.get(), m.get()), recipe.get());
    EXPECT_FALSE(service.IsRecipeDiscovered(recipe.get()));
    EXPECT_FALSE(service.IsRecipeDiscovered(nullptr));
    service.DiscoverSeed(result.get(), ItemQuality::Common);
    EXPECT_TRUE(service.IsRecipeDiscovered(recipe.get()));
}

TEST(SeedBreedingService, RestoreStartsFromTheInitialSeedsDropsUnknownIdsAndRaisesOnce) {
    const auto start = MakeSeed("start"), base = MakeSeed("base"), result = MakeSeed("result");
    const auto m = MakeMaterial("m");
    const auto catalog = MakeCatalog({MakeRecipe("r", base, m, result)}, {start});
    SeedBreedingService service(catalog.get());
    // Known before the restore but absent from the saved lists, so it must be gone afterwards. The
    // counter is attached after this call and does not include its event.
    service.DiscoverSeed(base.get(), ItemQuality::Epic);
    Counter changed(service);
    const std::vector<std::string> ids{"result", "gone", "start"};
    // The result is listed as Rare and later as Common, and keeps Rare: the order of entries
    // cannot lower a quality. The start seed rises from its initial Common to Epic. The id "gone"
    // is in no recipe or initial list, so it is dropped from both lists.
    const std::vector<SeedQualityDiscovery> qualities{{"result", ItemQuality::Rare},
                                                      {"start", ItemQuality::Epic},
                                                      {"gone", ItemQuality::Epic},
                                                      {"result", ItemQuality::Common}};
    service.RestoreDiscoveredSeeds(&ids, &qualities);
    EXPECT_EQ(changed.raised, 1);
    EXPECT_FALSE(service.IsSeedDiscovered(base.get())) << "the restore replaces what was known";
    EXPECT_EQ(service.CaptureDiscoveredSeedQualities(),
              (std::vector<SeedQualityDiscovery>{{"result", ItemQuality::Rare}, {"start", ItemQuality::Epic}}));
    // Null lists are accepted and mean that nothing was saved: the record falls back to the
    // initial seeds, again with a single event.
    service.RestoreDiscoveredSeeds(nullptr, nullptr);
    EXPECT_EQ(changed.raised, 2);
    EXPECT_EQ(service.CaptureDiscoveredSeeds(), (std::vector<std::string>{"start"}));
}

} // namespace
