#include <filesystem>
#include <optional>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Platform/ContentLocation.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/TempFolder.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Resources/JsonFields.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/Template.h"

namespace {

using Engine::AssetLoadContext;
using Engine::ConfigAssetError;

// The member initialiser doubles as the fallback: Load passes the current Damage to ReadFloat, so
// a file without the field keeps 1.
struct ProjectileConfig : Engine::ConfigAsset {
    float Damage = 1.0f;
    void Load(const nlohmann::json& data, AssetLoadContext& context) override {
        Damage = Engine::ReadFloat(data, "Damage", Damage, context);
    }
};

// Inherits Load unchanged. It has its own registered name, which lets the tests tell the class
// named in "$type" from the class that was asked for.
struct HeavyProjectileConfig : ProjectileConfig {};

// Covers the kinds of field a config can hold: plain values, a single reference, a template and a
// list of references.
struct PlantConfig : Engine::ConfigAsset {
    int Amount = 1;
    std::string Title = "Plant";
    std::shared_ptr<const ProjectileConfig> Projectile;
    const Engine::Template* Model = nullptr;
    std::vector<std::shared_ptr<const ProjectileConfig>> Extras;

    // References are loaded while this runs, so a broken projectile makes the plant fail too. The
    // checks run in field order, and the first failure is the one reported.
    void Load(const nlohmann::json& data, AssetLoadContext& context) override {
        Amount = Engine::ReadInt(data, "Amount", Amount, context);
        // A rule of the class itself, beyond JSON types. Fail ends the load with a
        // ConfigAssetError carrying this text.
        if (Amount < 0) context.Fail("amount must not be negative");
        Title = Engine::ReadString(data, "Title", Title, context);
        Projectile = Engine::ReadAsset<ProjectileConfig>(data, "Projectile", context);
        Model = Engine::ReadTemplate(data, "Model", context);
        for (const auto& name : Engine::ReadStringList(data, "Extras", {}, context)) {
            // Extras takes any class derived from ProjectileConfig, and repeated names yield the
            // same instance.
            Extras.push_back(context.Asset<ProjectileConfig>(name));
        }
    }
};

// Follows a chain of references, to build cycles.
struct LinkConfig : Engine::ConfigAsset {
    // Filled during Load, so a chain that leads back to an asset still being loaded could never
    // finish; the loader has to detect it.
    std::shared_ptr<const LinkConfig> Next;
    void Load(const nlohmann::json& data, AssetLoadContext& context) override {
        Next = Engine::ReadAsset<LinkConfig>(data, "Next", context);
    }
};

// Reads the JSON by hand, as some asset classes will.
struct RawConfig : Engine::ConfigAsset {
    int Value = 0;
    // Here at() and get() throw the JSON library's own exceptions, not ConfigAssetError. The Raw
    // case below checks that the loader turns them into an error naming the asset.
    void Load(const nlohmann::json& data, AssetLoadContext&) override { Value = data.at("Value").get<int>(); }
};

class ContentResourcesTest : public testing::Test {
protected:
    // Runs after the members are built, so resources already exists when the types are registered.
    // It must therefore see later additions to the registry and not a snapshot. The names are the
    // strings used in "$type".
    ContentResourcesTest() {
        registry.Register<PlantConfig>("PlantConfig");
        registry.Register<ProjectileConfig>("ProjectileConfig");
        registry.Register<HeavyProjectileConfig>("HeavyProjectileConfig");
        registry.Register<LinkConfig>("LinkConfig");
        registry.Register<RawConfig>("RawConfig");
        templates.Register("Zombie", [](Engine::GameObject&) {});
    }

    // Expects a ConfigAssetError whose message starts with prefix and holds fragment.
    template <class F>
    void ExpectError(F&& load, const std::string& prefix, const std::string& fragment) {
        // An exception of another type is not caught here and fails the test by itself.
        try {
            load();
            ADD_FAILURE() << "no error; expected " << prefix << " ... " << fragment;
        } catch (const ConfigAssetError& error) {
            const std::string message = error.what();
            // With a start position of 0, rfind can match at index 0 alone, which makes this a
            // "starts with" check.
            EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
            EXPECT_NE(message.find(fragment), std::string::npos) << message;
        }
    }

    // Declaration order matters: members are constructed from top to bottom, and resources is
    // built from dir, files and registry. Destruction runs the other way, so resources goes first.
    TempFolder dir;
    Engine::LocalFileSystem files;
    Engine::AssetTypeRegistry registry;
    Engine::TemplateLibrary templates;
    // The callback looks the name up at load time, so templates registered after construction are
    // found.
    Engine::ContentResources resources{files, dir.Path(), registry,
                                       [this](const std::string& name) { return templates.Find(name); }};
};

TEST_F(ContentResourcesTest, LoadsFieldsReferencesAndTemplates) {
    dir.Write("Projectiles/Pea.json", R"({"$type": "ProjectileConfig", "Damage": 2.5})");
    dir.Write("Projectiles/Boulder.json", R"({"$type": "HeavyProjectileConfig"})");
    dir.Write("Items/PeaShooter.json", R"({"$type": "PlantConfig", "Amount": 3, "Projectile": "Projectiles/Pea",
        "Model": "Zombie", "Extras": ["Projectiles/Boulder", "Projectiles/Pea"]})");

    const auto plant = resources.Load<PlantConfig>("Items/PeaShooter");

    // Name keeps the whole path, while AssetName is the part after the last slash.
    EXPECT_EQ(plant->Name(), "Items/PeaShooter");
    EXPECT_EQ(plant->AssetName(), "PeaShooter");
    EXPECT_EQ(plant->Amount, 3);
    EXPECT_EQ(plant->Title, "Plant"); // missing fields keep the class defaults
    ASSERT_NE(plant->Projectile, nullptr);
    EXPECT_EQ(plant->Projectile->Damage, 2.5f);
    EXPECT_EQ(plant->Model, templates.Find("Zombie"));
    ASSERT_EQ(plant->Extras.size(), 2u);
    // The file's "$type" picks the class, although the list asks for the base.
    EXPECT_NE(std::dynamic_pointer_cast<const HeavyProjectileConfig>(plant->Extras[0]), nullptr);
    // One instance per name, shared by every reference.
    EXPECT_EQ(plant->Extras[1], plant->Projectile);
    EXPECT_EQ(resources.Load<ProjectileConfig>("Projectiles/Pea"), plant->Projectile);
    EXPECT_EQ(resources.Load<PlantConfig>("Items/PeaShooter"), plant);
}

TEST_F(ContentResourcesTest, NullOrEmptyReferencesAreNone) {
    // JSON null is tried on an asset reference and the empty string on a template; neither may end
    // in a lookup or an error.
    dir.Write("Plain.json", R"({"$type": "PlantConfig", "Projectile": null, "Model": ""})");
    const auto plant = resources.Load<PlantConfig>("Plain");
    EXPECT_EQ(plant->Projectile, nullptr);
    EXPECT_EQ(plant->Model, nullptr);
}

TEST_F(ContentResourcesTest, BadContentFailsNamingTheAsset) {
    // Files are read when an asset is loaded, so the order of writing does not matter: MisTyped
    // names Plain before Plain is written.
    dir.Write("Broken.json", R"({"$type": "PlantConfig", "Amount": )");
    dir.Write("Array.json", R"([1, 2])");
    dir.Write("Untyped.json", R"({"Amount": 1})");
    dir.Write("Alien.json", R"({"$type": "Spaceship"})");
    dir.Write("Items/Negative.json", R"({"$type": "PlantConfig", "Amount": -1})");
    dir.Write("WrongField.json", R"({"$type": "PlantConfig", "Title": 5})");
    dir.Write("DanglingRef.json", R"({"$type": "PlantConfig", "Projectile": "Nowhere"})");
    // Despite its name, this asset fails because Items/Negative is itself invalid, not because of
    // a class mismatch.
    dir.Write("WrongRefType.json", R"({"$type": "PlantConfig", "Projectile": "Items/Negative"})");
    dir.Write("MisTyped.json", R"({"$type": "PlantConfig", "Projectile": "Plain"})");
    dir.Write("Plain.json", R"({"$type": "PlantConfig"})");
    dir.Write("UnknownModel.json", R"({"$type": "PlantConfig", "Model": "Ghost"})");
    dir.Write("Raw.json", R"({"$type": "RawConfig", "Value": "seven"})");
    // Loading A asks for B, which asks for A while A is still loading. The error lists the path
    // walked, A -> B -> A.
    dir.Write("A.json", R"({"$type": "LinkConfig", "Next": "B"})");
    dir.Write("B.json", R"({"$type": "LinkConfig", "Next": "A"})");
    dir.Write("Self.json", R"({"$type": "LinkConfig", "Next": "Self"})");

    // Name goes to LoadAsset. Prefix is the asset's short name, "Negative:" for "Items/Negative",
    // except that a rejected resource name is quoted whole, as in "../outside:".
    struct Case {
        std::string Name, Prefix, Fragment;
    };
    const Case cases[] = {
        {"Missing", "Missing:", "Missing.json"},
        {"Broken", "Broken:", "malformed JSON"},
        {"Array", "Array:", "JSON object"},
        {"Untyped", "Untyped:", "$type"},
        {"Alien", "Alien:", "Spaceship"},
        {"Items/Negative", "Negative:", "amount must not be negative"},
        {"WrongField", "WrongField:", "'Title'"},
        {"DanglingRef", "DanglingRef:", "Nowhere: no asset file"},
        {"MisTyped", "MisTyped:", "'Plain' is a PlantConfig, not a ProjectileConfig"},
        {"UnknownModel", "UnknownModel:", "Ghost"},
        {"Raw", "Raw:", "type_error"},
        {"A", "A:", "reference cycle A -> B -> A"},
        {"Self", "Self:", "reference cycle Self -> Self"},
        {"../outside", "../outside:", "not a valid resource name"},
        {"/etc/passwd", "/etc/passwd:", "not a valid resource name"},
    };
    // The cases share one resources object, so an earlier failure must not affect a later load.
    // Items/Negative fails here and has to fail again, with the same reason, through WrongRefType.
    for (const auto& c : cases) {
        ExpectError([&] { resources.LoadAsset(c.Name); }, c.Prefix, c.Fragment);
    }
    // A broken referenced asset fails the one that refers to it, and says why.
    ExpectError([&] { resources.LoadAsset("WrongRefType"); }, "WrongRefType:", "Negative: amount must not be negative");
}

TEST_F(ContentResourcesTest, LoadOfAnotherClassFailsNamingBothClasses) {
    dir.Write("Pea.json", R"({"$type": "ProjectileConfig"})");
    // The file is valid by itself; what fails is the request for a class that it is not.
    ExpectError([&] { resources.Load<PlantConfig>("Pea"); }, "Pea:", "is a ProjectileConfig, not a PlantConfig");
    // A derived class is still the class asked for.
    dir.Write("Boulder.json", R"({"$type": "HeavyProjectileConfig"})");
    EXPECT_NE(resources.Load<ProjectileConfig>("Boulder"), nullptr);
}

TEST_F(ContentResourcesTest, TryLoadTellsMissingFromBroken) {
    // A missing file is an ordinary answer here and gives null. A file that exists but cannot be
    // parsed still throws, so callers with optional assets do not overlook damaged content.
    EXPECT_EQ(resources.TryLoad<PlantConfig>("GameAudioCatalog"), nullptr);
    dir.Write("Broken.json", "{");
    EXPECT_THROW(resources.TryLoad<PlantConfig>("Broken"), ConfigAssetError);
}

TEST_F(ContentResourcesTest, AFailedLoadIsTriedAgain) {
    dir.Write("Later.json", R"({"$type": "PlantConfig", "Amount": -5})");
    EXPECT_THROW(resources.LoadAsset("Later"), ConfigAssetError);
    // Overwrites the file under the same name. The next load has to read it again, so neither the
    // failure nor a half-built asset may stay in the cache.
    dir.Write("Later.json", R"({"$type": "PlantConfig", "Amount": 5})");
    EXPECT_EQ(resources.Load<PlantConfig>("Later")->Amount, 5);
}

TEST_F(ContentResourcesTest, TemplatesNeedAResolver) {
    dir.Write("WithModel.json", R"({"$type": "PlantConfig", "Model": "Zombie"})");
    // Built without the last argument, so no template can be resolved. Assets that name none do
    // not need a resolver.
    Engine::ContentResources withoutTemplates(files, dir.Path(), registry);
    ExpectError([&] { withoutTemplates.LoadAsset("WithModel"); }, "WithModel:", "Zombie");
    withoutTemplates.SetTemplateResolver([this](const std::string& name) { return templates.Find(name); });
    // The same object now loads the asset that failed before, because the resolver is used at load
    // time and the failure was not kept.
    EXPECT_EQ(withoutTemplates.Load<PlantConfig>("WithModel")->Model, templates.Find("Zombie"));
}

TEST_F(ContentResourcesTest, LoadTextTriesTxtThenJsonThenTheExactName) {
    dir.Write("Localization/GameText.txt", "txt");
    dir.Write("Localization/GameText.json", "json");
    dir.Write("Catalog.json", "[]");
    dir.Write("Notes.md", "# notes");

    // Both files exist, and the .txt one wins. Catalog has no .txt and falls through to .json, and
    // Notes.md is found by its exact name.
    EXPECT_EQ(resources.LoadText("Localization/GameText"), "txt");
    EXPECT_EQ(resources.LoadText("Catalog"), "[]");
    EXPECT_EQ(resources.LoadText("Notes.md"), "# notes");
    EXPECT_EQ(resources.LoadText("Missing"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Localization"), std::nullopt); // a folder is no text
    // An invalid name is a caller's mistake and throws, unlike a valid name with no file, which
    // gives nullopt.
    EXPECT_THROW(resources.LoadText("../secret"), Engine::ArgumentError);
}

TEST(AssetTypeRegistry, NamesAreUnique) {
    Engine::AssetTypeRegistry registry;
    registry.Register<ProjectileConfig>("ProjectileConfig");
    // The name is what must be unique: a different class under a taken name is refused, not put in
    // place of the first.
    EXPECT_THROW(registry.Register<PlantConfig>("ProjectileConfig"), Engine::ArgumentError);
    EXPECT_THROW(registry.Register<PlantConfig>(""), Engine::ArgumentError);
    EXPECT_TRUE(registry.Contains("ProjectileConfig"));
    // An unknown name gives null instead of throwing, which leaves the error message to the
    // caller.
    EXPECT_EQ(registry.Create("Nothing"), nullptr);
}

TEST(ResourceNames, StayInsideTheFolder) {
    // Dots inside a segment are fine, so "c..d" passes; a segment that is exactly "." or ".." is
    // refused below.
    for (const char* good : {"GameAudioCatalog", "Localization/GameText", "a.b/c..d"}) {
        EXPECT_TRUE(Engine::IsValidResourceName(good)) << good;
    }
    // Besides absolute and dotted paths, this covers empty segments ("a//b", "a/"), a backslash
    // and a control character.
    for (const char* bad : {"", "/abs", "../up", "a/../b", "a/./b", "a//b", "a/", "a\\b", "a\nb"}) {
        EXPECT_FALSE(Engine::IsValidResourceName(bad)) << bad;
    }
}

TEST(ContentResourcesDefaultRoot, IsTheResourcesFolderOfTheContentBesideTheExecutable) {
    const std::string root = Engine::ContentResources::DefaultRoot();
    EXPECT_EQ(root, Engine::CombinePath(Engine::ExecutableDirectory(), "Content/Resources"));
    // Compares the folders on disk, not their spelling, so the ".." in the second path or a
    // symbolic link does not matter. The content has to be present for this to succeed.
    EXPECT_TRUE(std::filesystem::equivalent(root, std::string(GARDEN_TEST_DATA_DIR) + "/../Content/Resources"));
}

TEST(ContentLocation, LooksBesideTheExecutableThenInTheInstallsDataFolder) {
    // The second candidate goes up from bin to its parent and then into share/garden.
    EXPECT_EQ(Engine::ContentDirectoryCandidates("/opt/garden/bin"),
              (std::vector<std::string>{"/opt/garden/bin/Content", "/opt/garden/share/garden/Content"}));
    EXPECT_EQ(Engine::FindContentDirectory("/nonexistent/bin"), std::nullopt);

    // The process id keeps test runs going on at the same time out of each other's folders.
    const auto prefix = std::filesystem::temp_directory_path() / ("garden-install-" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/garden/Content/Resources");
    // At this point just the share folder exists, so the second candidate is found. Once
    // bin/Content is created as well, the one beside the executable takes precedence.
    EXPECT_EQ(Engine::FindContentDirectory((prefix / "bin").string()), (prefix / "share/garden/Content").string());
    std::filesystem::create_directories(prefix / "bin/Content/Resources");
    EXPECT_EQ(Engine::FindContentDirectory((prefix / "bin").string()), (prefix / "bin/Content").string());
    std::filesystem::remove_all(prefix);
}

TEST(MemoryResources, ServesWhatTheTestAdds) {
    Engine::MemoryResources resources;
    auto config = std::make_shared<ProjectileConfig>();
    // Set before the asset is handed over, since loading gives back a pointer to const.
    config->Damage = 4;
    resources.AddAsset("AdsConfig", config);
    resources.AddText("Localization/GameText", "{}");

    EXPECT_EQ(resources.Load<ProjectileConfig>("AdsConfig")->Damage, 4.0f);
    // The test never names the config, so the name comes from AddAsset.
    EXPECT_EQ(resources.Load<ProjectileConfig>("AdsConfig")->Name(), "AdsConfig");
    EXPECT_THROW(resources.Load<PlantConfig>("AdsConfig"), ConfigAssetError);
    // Missing and mistyped assets behave as with ContentResources: TryLoad gives null, while
    // LoadAsset and a request for the wrong class throw.
    EXPECT_EQ(resources.TryLoad<ProjectileConfig>("TelemetryConfig"), nullptr);
    EXPECT_THROW(resources.LoadAsset("TelemetryConfig"), ConfigAssetError);
    EXPECT_EQ(resources.LoadText("Localization/GameText"), "{}");
    resources.Remove("AdsConfig");
    EXPECT_EQ(resources.TryLoadAsset("AdsConfig"), nullptr);
}

} // namespace
