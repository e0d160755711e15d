/*
 * Checks a typed view over an installer's fields, where each field is looked up by its type and an
 * optional id. Fields plays the installer and builds the view, and the tests read through it, ask
 * for entries it lacks, or register clashing ones. The view refers to the fields rather than
 * copying their values, so the Fields object has to outlive it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/DI/SceneReferences.h"

namespace {

struct Door {};
struct Camera {};
struct Catalog {
    int Size = 0;
};
enum class Mode { PC, Mobile };

// An installer's fields as a scene builder sets them.
struct Fields {
    Door* MainDoor = nullptr;
    Camera* Player = nullptr;
    Camera* Ui = nullptr;
    std::vector<Door*> Doors;
    std::shared_ptr<const Catalog> Shop;
    Mode Input = Mode::PC;

    // The two cameras share a type and so need ids to be told apart; the other fields are the only
    // ones of their type.
    Engine::DI::SceneReferences View() const {
        Engine::DI::SceneReferences scene;
        scene.Add(MainDoor).Add(Player, "Player").Add(Ui, "UI").Add(Doors).Add(Shop).Add(Input);
        return scene;
    }
};

TEST(SceneReferences, ReadsEachFieldByItsTypeAndIdAndSeesLaterEdits) {
    Door door;
    Door side;
    Camera player;
    Camera ui;
    Fields fields;
    // Taken while the fields are still unset and never rebuilt, so the later reads can succeed
    // only by looking at the fields themselves.
    const Engine::DI::SceneReferences scene = fields.View();

    // Unset fields read as empty.
    EXPECT_EQ(scene.Get<Door>(), nullptr);
    EXPECT_TRUE(scene.List<Door>().empty());
    EXPECT_EQ(scene.Asset<Catalog>(), nullptr);
    EXPECT_EQ(scene.Setting<Mode>(), Mode::PC);

    fields.MainDoor = &door;
    fields.Player = &player;
    fields.Ui = &ui;
    // The side door comes first, so the check also covers the list's order, and it shows that
    // Doors and MainDoor are separate entries.
    fields.Doors = {&side, &door};
    fields.Shop = std::make_shared<Catalog>(Catalog{7});
    fields.Input = Mode::Mobile;
    EXPECT_EQ(scene.Get<Door>(), &door);
    EXPECT_EQ(scene.Get<Camera>("Player"), &player);
    EXPECT_EQ(scene.Get<Camera>("UI"), &ui);
    EXPECT_EQ(scene.List<Door>(), (std::vector<Door*>{&side, &door}));
    EXPECT_EQ(scene.Asset<Catalog>()->Size, 7);
    EXPECT_EQ(scene.Setting<Mode>(), Mode::Mobile);
}

TEST(SceneReferences, AskingForWhatTheInstallerNeverAddedNamesIt) {
    Fields fields;
    const Engine::DI::SceneReferences scene = fields.View();
    struct Case {
        const char* What;
        std::function<void()> Ask;
        const char* Named;
    };
    // Named is a fragment that the error text must contain, so each message has to say what was
    // asked for.
    const Case cases[] = {
        {"a camera without its id", [&] { scene.Get<Camera>(); }, "Camera"},
        {"an unknown id", [&] { scene.Get<Camera>("Minimap"); }, "with id 'Minimap'"},
        {"a list of another type", [&] { scene.List<Camera>(); }, "vector"},
        {"a single where a list was added", [&] { scene.Get<std::vector<Door*>>(); }, "vector"},
        {"an asset as a plain pointer", [&] { scene.Get<const Catalog>(); }, "Catalog"},
        {"a setting of another type", [&] { scene.Setting<int>(); }, "int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            c.Ask();
            ADD_FAILURE() << "expected an error";
        } catch (const Engine::InvalidOperationError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Named), std::string::npos) << error.what();
        }
    }
}

TEST(SceneReferences, TwoFieldsOfOneTypeNeedIds) {
    Camera* player = nullptr;
    Camera* ui = nullptr;
    Engine::DI::SceneReferences scene;
    // Null pointers will do here, since a clash depends on type and id and not on what the field
    // holds.
    scene.Add(player, "Player");
    EXPECT_THROW(scene.Add(ui, "Player"), Engine::InvalidOperationError);
    // Having no id counts as a key of its own beside "Player", so it is accepted once and refused
    // the second time.
    EXPECT_NO_THROW(scene.Add(ui));
    EXPECT_THROW(scene.Add(ui), Engine::InvalidOperationError);
}

} // namespace
