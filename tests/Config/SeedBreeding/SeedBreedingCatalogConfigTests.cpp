/*
 * Tests the seed breeding catalogue: its validation, and its lookups of recipes, prices, entries
 * and items. The catalogues are built in memory from fixture helpers, so no asset files are read.
 * Validation throws at a fault, and the tests turn that into a text to compare. As the text is
 * compared in full, a change of wording or of the order of checks shows up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../../Runtime/SeedBreeding/BreedingFixtures.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Core/Errors.h"

namespace {

using Config::SeedBreeding::SeedBreedingCatalogConfig;
using Config::SeedBreeding::SeedBreedingPairKey;
using namespace BreedingFixtures;

// Returns the error text, or an empty string for a valid catalogue. Other exception types are not
// caught and fail the test that called it.
std::string ValidationMessage(const SeedBreedingCatalogConfig& catalog) {
    try {
        catalog.ValidateOrThrow();
    } catch (const Engine::InvalidOperationError& error) {
        return error.what();
    }
    return "";
}

// One row of the fault table. spoil changes a catalogue that has just passed validation, and
// message is the full text expected afterwards.
struct CatalogFault {
    const char* name;
    std::function<void(SeedBreedingCatalogConfig&)> spoil;
    const char* message;
};

// A valid catalogue of one species and one recipe, spoiled one way per case.
TEST(SeedBreedingCatalogConfig, EachFaultIsReportedInCheckOrder) {
    // These objects are built once and shared by all the cases. A spoil function must therefore
    // change just the catalogue's own lists or objects it made itself, or the cases after it would
    // start from damaged data.
    const Species pea = MakeSpecies("pea");
    const Species frost = MakeSpecies("frost");
    const auto culture = MakeMaterial("culture");
    const auto other = MakeMaterial("other");
    // Has no catalogue entry and no other recipe, so the recipe that makes it from itself is a
    // cycle of its own.
    const auto lone = MakeSeed("lone");
    const auto recipe = MakeRecipe("pea_frost", pea.Seed, culture, frost.Seed);
    // Converts to a pointer to const, the element type of the entry list, while the Species keeps
    // an Entry the cases can still change.
    const auto entryOf = [](const Species& s) {
        return std::shared_ptr<const Config::SeedBreeding::SeedCatalogEntryConfig>(s.Entry);
    };
    // Positions count from 0: the catalogue has two entries and one recipe, so an empty one added
    // at the end is entry 2 or recipe 1. Some rows break two rules and fix which is reported. Pea
    // with culture giving pea repeats a pair and is also a cycle, and the pair is named.
    const std::vector<CatalogFault> faults = {
        {"entries missing", [](auto& c) { c.CatalogEntries.reset(); },
         "SeedBreedingCatalog: catalog entries array is missing."},
        {"entry empty", [](auto& c) { c.CatalogEntries->emplace_back(); },
         "SeedBreedingCatalog: catalog entry 2 is missing."},
        {"entry seed missing",
         [&](auto& c) {
             auto spoilt = MakeSpecies("bad");
             spoilt.Entry->Seed = nullptr;
             c.CatalogEntries->push_back(spoilt.Entry);
         },
         "bad: catalog seed is missing or is not a seed."},
        {"entry seed not a seed",
         [&](auto& c) {
             // A culture is a real item but not a seed, and it gets the same message as a null
             // seed.
             auto spoilt = MakeSpecies("bad");
             spoilt.Entry->Seed = culture;
             c.CatalogEntries->push_back(spoilt.Entry);
         },
         "bad: catalog seed is missing or is not a seed."},
        {"entry plant missing",
         [&](auto& c) {
             auto spoilt = MakeSpecies("bad");
             spoilt.Entry->Plant = nullptr;
             c.CatalogEntries->push_back(spoilt.Entry);
         },
         "bad: plant and growth recipe are required."},
        {"entry growth missing",
         [&](auto& c) {
             auto spoilt = MakeSpecies("bad");
             spoilt.Entry->GrowthRecipe = nullptr;
             c.CatalogEntries->push_back(spoilt.Entry);
         },
         "bad: plant and growth recipe are required."},
        {"growth of another seed",
         [&](auto& c) {
             // The growth recipe is valid for pea, but this entry has another seed and plant, so
             // it fails the match and not the check for null.
             auto spoilt = MakeSpecies("bad");
             spoilt.Entry->GrowthRecipe = pea.Growth;
             c.CatalogEntries->push_back(spoilt.Entry);
         },
         "bad: growth recipe does not match the catalog seed and plant."},
        {"duplicate seed",
         [&](auto& c) {
             // The growth recipe is moved to the pea seed along with the entry. Otherwise the
             // entry would not match its own recipe, and that fault would hide the duplicate.
             auto twin = MakeSpecies("twin");
             twin.Entry->Seed = pea.Seed;
             twin.Growth->SeedItem = pea.Seed;
             c.CatalogEntries->push_back(twin.Entry);
         },
         "SeedBreedingCatalog: duplicate catalog seed 'pea_seed'."},
        {"recipe empty", [](auto& c) { c.Recipes.emplace_back(); }, "SeedBreedingCatalog: recipe 1 is missing."},
        {"base not a seed", [&](auto& c) { c.Recipes.push_back(MakeRecipe("r", culture, culture, frost.Seed)); },
         "r: base input must be a seed."},
        {"material not a culture",
         [&](auto& c) { c.Recipes.push_back(MakeRecipe("r", pea.Seed, frost.Seed, frost.Seed)); },
         "r: genetic material must be a mutation culture."},
        {"result missing", [&](auto& c) { c.Recipes.push_back(MakeRecipe("r", pea.Seed, other, nullptr)); },
         "r: normal result must be a seed."},
        {"duplicate id", [&](auto& c) { c.Recipes.push_back(MakeRecipe("pea_frost", frost.Seed, culture, pea.Seed)); },
         "SeedBreedingCatalog: duplicate recipe id 'pea_frost'."},
        {"blank id takes the asset name",
         [&](auto& c) {
             // The blank id falls back to the last part of the name, pea_frost, which is taken.
             // Using the other culture keeps the input pair new, so the pair check has nothing to
             // report.
             auto named = MakeRecipe(" ", frost.Seed, other, pea.Seed);
             named->SetName("Recipes/pea_frost");
             c.Recipes.push_back(named);
         },
         "SeedBreedingCatalog: duplicate recipe id 'pea_frost'."},
        {"previous id of another recipe",
         [&](auto& c) {
             // The first previous id is free and the second belongs to the existing recipe, so the
             // whole list has to be searched. Frost giving pea also closes a cycle, yet the id is
             // what gets reported.
             auto later = MakeRecipe("later", frost.Seed, other, pea.Seed);
             later->PreviousSaveIds = std::vector<std::string>{"old", "pea_frost"};
             c.Recipes.push_back(later);
         },
         "SeedBreedingCatalog: duplicate or empty previous recipe id 'pea_frost'."},
        {"blank previous id",
         [&](auto& c) {
             // The blank id appears in the message as written, with both spaces.
             auto later = MakeRecipe("later", frost.Seed, other, pea.Seed);
             later->PreviousSaveIds = std::vector<std::string>{"  "};
             c.Recipes.push_back(later);
         },
         "SeedBreedingCatalog: duplicate or empty previous recipe id '  '."},
        {"duplicate pair", [&](auto& c) { c.Recipes.push_back(MakeRecipe("again", pea.Seed, culture, pea.Seed)); },
         "SeedBreedingCatalog: duplicate input pair 'pea_seed|culture'."},
        {"cycle", [&](auto& c) { c.Recipes.push_back(MakeRecipe("back", frost.Seed, culture, pea.Seed)); },
         "SeedBreedingCatalog: breeding recipes contain a cycle at 'pea_seed'."},
        {"own result", [&](auto& c) { c.Recipes.push_back(MakeRecipe("self", lone, other, lone)); },
         "SeedBreedingCatalog: breeding recipes contain a cycle at 'lone'."},
    };
    for (const CatalogFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        auto catalog = MakeCatalog({recipe}, {pea.Seed}, {entryOf(pea), entryOf(frost)});
        // Proves the catalogue is valid before it is spoiled, so the message below comes from this
        // fault alone. It also catches a case that changed the shared objects.
        ASSERT_EQ(ValidationMessage(*catalog), "");
        fault.spoil(*catalog);
        EXPECT_EQ(ValidationMessage(*catalog), fault.message);
    }
}

TEST(SeedBreedingCatalogConfig, ACycleIsReportedAtTheBaseSeedItsSearchStartedFrom) {
    const auto a = MakeSeed("a"), b = MakeSeed("b"), c = MakeSeed("c");
    const auto m = MakeMaterial("m");
    // Both seeds lie on the cycle, but the first recipe starts from a, so a is named.
    EXPECT_EQ(ValidationMessage(*MakeCatalog({MakeRecipe("ab", a, m, b), MakeRecipe("ba", b, m, a)})),
              "SeedBreedingCatalog: breeding recipes contain a cycle at 'a'.");
    auto chain = MakeCatalog({MakeRecipe("ab", a, m, b), MakeRecipe("bc", b, m, c)});
    EXPECT_EQ(ValidationMessage(*chain), "");
    // Closes the valid chain from a to b to c with a step back to a, which shows that cycles
    // longer than two recipes are found.
    chain->Recipes.push_back(MakeRecipe("ca", c, m, a));
    EXPECT_EQ(ValidationMessage(*chain), "SeedBreedingCatalog: breeding recipes contain a cycle at 'a'.");
    // Two branches meeting again are no cycle.
    const auto d = MakeSeed("d");
    // Two recipes start from a, and each input pair must be unique, so the second needs another
    // material. With different base seeds the same material can be used again.
    const auto n = MakeMaterial("n");
    // The result d is reached through b and again through c. Meeting a finished seed twice must
    // not count as a cycle; just a way back to a seed on the current path does.
    EXPECT_EQ(ValidationMessage(*MakeCatalog({MakeRecipe("ab", a, m, b), MakeRecipe("ac", a, n, c),
                                              MakeRecipe("bd", b, m, d), MakeRecipe("cd", c, m, d)})),
              "");
}

TEST(SeedBreedingCatalogConfig, RecipesAreFoundByTheOrderedPairAndBySaveId) {
    const auto x = MakeSeed("x"), y = MakeSeed("y"), result = MakeSeed("result");
    const auto m = MakeMaterial("m");
    // Gets a previous id so that lookup by an old save id can be tested as well as by the current
    // one.
    auto forward = MakeRecipe("forward", x, m, result);
    forward->PreviousSaveIds = std::vector<std::string>{"forward_v1"};
    auto unnamed = MakeRecipe("", y, m, result);
    unnamed->SetName("Recipes/backward");
    const auto catalog = MakeCatalog({forward, unnamed});
    // The base seed comes first and the material second. Swapped arguments find nothing, and
    // neither does a null material.
    EXPECT_EQ(catalog->FindRecipe(x.get(), m.get()), forward.get());
    EXPECT_EQ(catalog->FindRecipe(m.get(), x.get()), nullptr);
    EXPECT_EQ(catalog->FindRecipe(x.get(), nullptr), nullptr);
    EXPECT_EQ(catalog->FindRecipe(std::string("forward")), forward.get());
    EXPECT_EQ(catalog->FindRecipe(std::string("forward_v1")), forward.get());
    // A blank id is the asset's name.
    EXPECT_EQ(catalog->FindRecipe(std::string("backward")), unnamed.get());
    // A blank search finds nothing, even though the catalogue holds a recipe whose own id is
    // blank.
    EXPECT_EQ(catalog->FindRecipe(std::string("  ")), nullptr);
    EXPECT_EQ(catalog->FindRecipe(std::string("missing")), nullptr);
    // The key is built from the two ids in order with a bar between them, and a null item gives an
    // empty key.
    EXPECT_EQ(SeedBreedingPairKey(x.get(), m.get()), "x|m");
    EXPECT_EQ(SeedBreedingPairKey(nullptr, m.get()), "");
}

TEST(SeedBreedingCatalogConfig, UnlockPricesOutsideTheListAreNeverAffordable) {
    auto catalog = MakeCatalog();
    // The default list has five prices, for indexes 0 to 4. Both 5 and -1 fall outside it and give
    // INT_MAX, so a bad index cannot read as free.
    const std::vector<std::pair<int, int>> cases = {{0, 0},    {1, 500},     {2, 1200},    {3, 2500},
                                                    {4, 5000}, {5, INT_MAX}, {-1, INT_MAX}};
    for (const auto& [index, price] : cases) EXPECT_EQ(catalog->GetUnlockPrice(index), price) << index;
    // The list is set directly on the object, so it is GetUnlockPrice() that turns -50 into 0.
    catalog->ProcessUnlockPrices = {0, -50};
    EXPECT_EQ(catalog->GetUnlockPrice(1), 0);
}

TEST(SeedBreedingCatalogConfig, CatalogSeedsComeFromTheEntriesOrElseFromTheInitialSeedsAndResults) {
    const auto a = MakeSeed("a"), b = MakeSeed("b"), c = MakeSeed("c");
    const auto m = MakeMaterial("m");
    // The initial seeds include a null, a material and a repeat of a, which should all be dropped.
    // The recipes then add b and c, and the third recipe gives b again.
    auto catalog =
        MakeCatalog({MakeRecipe("ab", a, m, b), MakeRecipe("ac", a, MakeMaterial("n"), c), MakeRecipe("cb", c, m, b)},
                    {a, nullptr, m, a});
    using Seeds = std::vector<const InventoryItemConfig*>;
    // Compares order too: the initial seeds come first, then recipe results in recipe order, each
    // seed once.
    EXPECT_EQ(catalog->GetCatalogSeeds(), (Seeds{a.get(), b.get(), c.get()}));
    const Species pea = MakeSpecies("pea");
    // Entries replace the other source instead of adding to it: a, b and c are gone though the
    // recipes are still there. The null entry is skipped.
    catalog->CatalogEntries = SeedBreedingCatalogConfig::EntryList{nullptr, pea.Entry};
    EXPECT_EQ(catalog->GetCatalogSeeds(), (Seeds{pea.Seed.get()}));
    EXPECT_EQ(catalog->FindCatalogEntry(pea.Seed.get()), pea.Entry.get());
    // An entry can be found by its plant as well as by its seed.
    EXPECT_EQ(catalog->FindCatalogEntry(pea.Plant.get()), pea.Entry.get());
    EXPECT_EQ(catalog->FindCatalogEntry(a.get()), nullptr);
    // With the list itself absent, a lookup gives null instead of failing.
    catalog->CatalogEntries.reset();
    EXPECT_EQ(catalog->FindCatalogEntry(pea.Seed.get()), nullptr);
}

TEST(SeedBreedingCatalogConfig, KnownItemsAreEveryItemTheCatalogueNames) {
    const Species pea = MakeSpecies("pea");
    const auto start = MakeSeed("start"), base = MakeSeed("base"), result = MakeSeed("result");
    const auto m = MakeMaterial("m");
    // Each item has a different role: initial seed, entry seed, recipe base, material and result.
    // A source left out of the search would therefore fail for one named item.
    const auto catalog = MakeCatalog({MakeRecipe("r", base, m, result)}, {start}, {pea.Entry});
    for (const auto& item : {start, pea.Seed, base, m, result}) {
        // Looks up by id but compares addresses, so the catalogue must return the same object it
        // was given.
        EXPECT_EQ(catalog->FindKnownItem(item->RuntimeId()), item.get()) << item->Id;
    }
    EXPECT_EQ(catalog->FindKnownItem("pea"), nullptr) << "plants are not named by the catalogue's lists";
    EXPECT_EQ(catalog->FindKnownItem(""), nullptr);
    EXPECT_EQ(catalog->FindKnownItem("unknown"), nullptr);
}

} // namespace
