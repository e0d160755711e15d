/*
 * Drives the zombie book through a real canvas, scroll view, event system and windows controller,
 * and checks its cards, details, scrolling, pausing and texts. SetUp makes a catalogue whose
 * entries point to zombie templates, Build lays out the window and wires its fields and services,
 * and Open shows it through the controller. Tests that change the catalogue do so between SetUp
 * and Build. Discoveries go through the discovery service, which the open window listens to. Tests
 * with several layouts call TearDown and SetUp themselves for each case, so SetUp has to bring the
 * shared state back to its start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/ScrollRect.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogCell.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogDetails.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"

namespace {

using Engine::GameObject;
using Runtime::Enemy::Encyclopedia::ZombieCatalogConfig;
using Runtime::Enemy::Encyclopedia::ZombieCatalogEntry;
using Runtime::Enemy::Encyclopedia::ZombieDiscoveryService;
using Runtime::Enemy::Simple::SimpleEnemy;
using Runtime::Localization::GameLocalization;
using Runtime::UI::ZombieEncyclopedia::ZombieCatalogCell;
using Runtime::UI::ZombieEncyclopedia::ZombieCatalogDetails;
using Runtime::UI::ZombieEncyclopedia::ZombieEncyclopediaWindow;

// Stats of one zombie, copied into its template and expected back as text in the details.
struct Kind {
    const char* Id;
    float Health;
    float Damage;
    float Speed;
    float Interval;
    // Zero stands for a zombie that doesn't attack; its interval text then says so, whatever
    // Interval holds.
    float AttackTempo;
};
// The position in this table is also the catalogue index and the slot: basic is 0, cone 1, bucket
// 2, door_carrier 3 and crawler 4. Tests rely on these numbers, so a new row belongs at the end.
const Kind Kinds[] = {
    {"basic", 10, 1, 0.8f, 1.5f, 1},     {"cone", 12.5f, 1, 0.8f, 1.5f, 1}, {"bucket", 30, 1.25f, 0.6f, 2, 1},
    {"door_carrier", 20, 2, 0.5f, 1, 1}, {"crawler", 12, 1, 0.7f, 1.5f, 0},
};

// The object must already have a RectTransform, since the pointer is dereferenced unchecked.
Engine::UI::RectTransform& Rect(GameObject& go) { return *go.GetComponent<Engine::UI::RectTransform>(); }

// With a zero size delta the rectangle is exactly its anchor area: anchors {0, 0} to {1, 1} fill
// the parent, while equal anchors give a zero size until the caller sets one.
GameObject& Ui(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 max,
               glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, parent);
    auto& rect = Rect(go);
    rect.SetAnchors(min, max);
    rect.SetPivot(pivot);
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return go;
}

// No layout is set, because tests read only the label's text.
Engine::UI::TextLabel& Label(GameObject& parent, const std::string& name) {
    return Engine::UI::UiFactory::CreateUiObject(name, parent).AddComponent<Engine::UI::TextLabel>();
}

// Reads the game's own text catalogue, found relative to the test data folder. A file that can't
// be opened gives an empty string here, and the failure shows later in the translation checks.
std::string ReadCatalogue() {
    std::ifstream file(std::string(GARDEN_TEST_DATA_DIR) + "/../Content/Resources/Localization/GameText.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The book over five zombie kinds in a scroll view the size a test asks for; nothing discovered.
class ZombieEncyclopediaTest : public ::testing::Test {
protected:
    // Also called by hand inside some tests, so it must replace whatever an earlier case left
    // behind.
    void SetUp() override {
        Engine::Screen::SetSize(1920, 1080);
        // The pause is shared by the whole process, so it is reset both before and after a test.
        Runtime::Environment::SimulationPause::Reset();
        script = std::make_shared<Engine::ScriptedInputBackend>();
        Engine::InputSystem::Install(host, script);
        // The save object lives as long as the fixture, through a TearDown and SetUp within one
        // test, so its discovered ids are dropped here.
        saves.Tree.DiscoveredZombieIds.reset();
        catalog = std::make_shared<ZombieCatalogConfig>();
        templates.clear();
        for (const Kind& kind : Kinds) {
            templates.push_back(
                std::make_unique<Engine::Template>(std::string("Zombies/") + kind.Id, [kind](GameObject& root) {
                    auto& zombie = root.AddComponent<SimpleEnemy>();
                    zombie.EnemyTypeId = kind.Id;
                    zombie.MaxHealth = kind.Health;
                    zombie.PlantAttackDamage = kind.Damage;
                    zombie.MoveSpeed = kind.Speed;
                    zombie.PlantAttackInterval = kind.Interval;
                    zombie.AttackTempo = kind.AttackTempo;
                }));
            ZombieCatalogEntry entry;
            // A plain pointer into templates, which owns the object. The vector may move its
            // unique_ptrs as it grows, but the templates themselves stay where they are.
            entry.Template = templates.back().get();
            entry.DisplayName = std::string("Name of ") + kind.Id;
            entry.Feature = std::string("Feature of ") + kind.Id;
            entry.Note = std::string("Note of ") + kind.Id;
            // The details test meets this angle again as 356 degrees.
            entry.NoteAngle = -4.0f;
            catalog->Entries.push_back(entry);
        }
        // The scene starts empty; Build fills it later, which leaves a test time to change the
        // catalogue first.
        host.Scenes().Register("Book", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Book");
        scene = host.Scenes().ActiveScene();
        events = Engine::UI::UiFactory::CreateEventSystem(*scene).GetComponent<Engine::UI::EventSystem>();
        // Pointer input comes only from the tests, through ProcessPointer.
        events->SetInputSource(nullptr);
        canvas = &Engine::UI::UiFactory::CreateCanvas(*scene, "Canvas");
    }
    // Both settings are global and would otherwise reach the next test.
    void TearDown() override {
        Runtime::Environment::SimulationPause::Reset();
        Engine::Screen::Reset();
    }

    // The viewport is width x height at the screen's centre.
    void Build(glm::vec2 viewport = {560, 600}) {
        hud = &Ui(*canvas, "HUD", {0, 0}, {1, 1}).AddComponent<Runtime::UI::Windows::MainWindow>();
        GameObject& root = Ui(*canvas, "Encyclopedia", {0, 0}, {1, 1});
        window = &root.AddComponent<ZombieEncyclopediaWindow>();
        GameObject& view = Ui(root, "Scroll", {0.5f, 0.5f}, {0.5f, 0.5f});
        // The anchors meet in one point, so the size delta is the viewport's full size.
        Rect(view).SetSizeDelta(viewport);
        view.AddComponent<Engine::UI::Image>();
        GameObject& port = Ui(view, "Viewport", {0, 0}, {1, 1});
        port.AddComponent<Engine::UI::RectMask2D>();
        // Content hangs from the top edge of the viewport and spans its width. Its size delta in y
        // is thus its height, and a positive anchored y moves it up, which scrolls down the list.
        GameObject& content = Ui(port, "Content", {0, 1}, {1, 1}, {0.5f, 1});
        auto& scroll = view.AddComponent<Engine::UI::ScrollRect>();
        scroll.SetContent(&Rect(content));
        scroll.SetViewport(&Rect(port));
        scroll.SetHorizontal(false);
        // Clamping and no inertia keep a scroll position from overshooting or drifting on over
        // later frames, so the row checks get exact values.
        scroll.SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
        scroll.SetInertia(false);
        window->CatalogScroll = &scroll;
        window->CellTemplate = cellTemplate;
        window->Catalog = catalog;
        window->Progress = &Label(root, "Progress");
        window->NameText = &Label(root, "Name");
        window->FeatureText = &Label(root, "Feature");
        window->NoteText = &Label(root, "Note");
        window->HealthText = &Label(root, "Health");
        window->DamageText = &Label(root, "Damage");
        window->IntervalText = &Label(root, "Interval");
        window->SpeedText = &Label(root, "Speed");
        window->UnknownHint = &Ui(root, "Unknown Hint", {0, 0}, {0, 0});
        window->EmptyMessage = &Ui(root, "Empty", {0, 0}, {0, 0});
        window->NotePaper = &Ui(root, "Paper", {0, 0}, {0, 0}).AddComponent<Engine::UI::Image>();
        controller = &scene->CreateGameObject("Windows").AddComponent<Runtime::UI::Windows::WindowsController>();
        controller->windows = {hud, window};
        // The HUD opens at start, so the book stays closed until a test calls Open.
        controller->initialWindow = hud;
        window->Construct(&discovery, controller, &clock, &controls, &cursor);
        // One frame lets the new components start before a test uses them.
        Frame();
    }
    // Goes through the controller, not the window itself, so that the HUD closes as it does in
    // play. The frame after it lets the layout settle.
    void Open() {
        controller->Open<ZombieEncyclopediaWindow>();
        Frame();
    }
    void Frame() { host.Step(1.0f / 60.0f); }
    Engine::UI::RectTransform& Content() { return *window->CatalogScroll->Content(); }
    // Sets the content directly, without a drag. The frame is needed for the scroll view to clamp
    // the value and for the window to rebind its cards.
    void ScrollTo(float y) {
        Content().SetAnchoredPosition({0, y});
        Frame();
    }

    // Cards are pooled and change slots while scrolling, so a card has to be looked up again after
    // each scroll. Inactive cards are skipped, and a slot without a card gives null.
    ZombieCatalogCell* CellOf(int slot) {
        for (ZombieCatalogCell* cell : window->Cells())
            if (cell->GetGameObject().ActiveSelf() && cell->Index() == slot) return cell;
        return nullptr;
    }
    // The placeholder makes a missing card show up as a text mismatch instead of a null
    // dereference.
    std::string Caption(int slot) {
        ZombieCatalogCell* cell = CellOf(slot);
        return cell ? cell->Caption->Text() : "<no card>";
    }
    // A card's centre on the screen, the canvas being unscaled.
    glm::vec2 ScreenCentreOf(int slot) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre. The slot must
        // have a card at the moment, as null isn't checked.
        const auto corners = CellOf(slot)->GetGameObject().GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    // A card: a button over a frame, a portrait, a caption.
    std::shared_ptr<Engine::Template> cellTemplate =
        std::make_shared<Engine::Template>("Cards/ZombieCatalogCell", [](GameObject& root) {
            // The root may come with a RectTransform already, and it must not get a second one.
            if (!root.GetComponent<Engine::UI::RectTransform>()) root.AddComponent<Engine::UI::RectTransform>();
            auto& frame = root.AddComponent<Engine::UI::Image>();
            auto& cell = root.AddComponent<ZombieCatalogCell>();
            cell.Frame = &frame;
            cell.Button = &root.AddComponent<Engine::UI::Button>();
            cell.Button->SetTargetGraphic(&frame);
            cell.Portrait = &Engine::UI::UiFactory::CreateUiObject("Portrait", root).AddComponent<Engine::UI::Image>();
            // Portrait and caption let the pointer through, so the frame, which is the button's
            // target graphic, takes the hit.
            cell.Portrait->SetRaycastTarget(false);
            cell.Caption = &Label(root, "Caption");
            cell.Caption->SetRaycastTarget(false);
        });

    Engine::Host host;
    std::shared_ptr<Engine::ScriptedInputBackend> script;
    Engine::Scene* scene = nullptr;
    // Tests hand this system their pointer events directly.
    Engine::UI::EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    // Owns the zombies that the catalogue entries point to, so it has to stay filled while the
    // book is in use.
    std::vector<std::unique_ptr<Engine::Template>> templates;
    std::shared_ptr<ZombieCatalogConfig> catalog = std::make_shared<ZombieCatalogConfig>();
    MemorySaveService saves;
    CountingSaveRequests requests;
    // Members are initialised in the order they are declared, so this must stay below saves and
    // requests, just as controls must stay below input.
    ZombieDiscoveryService discovery{&saves, &requests};
    Infrastructure::Services::Inputs::PCInput input;
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    // The cursor callback does nothing, so no real cursor is touched.
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    Runtime::UI::Windows::MainWindow* hud = nullptr;
    // Null until Build has run, like hud and controller.
    ZombieEncyclopediaWindow* window = nullptr;
    Runtime::UI::Windows::WindowsController* controller = nullptr;
};

// Values are rounded to two decimals, then trailing zeros and a bare comma go: 1.999 becomes 2,00
// and then "2", and 0.004 becomes "0". Zeros of the whole part stay, as in "1200", and a negative
// zero loses its sign.
TEST(ZombieCatalogDetailsTest, NumbersShowADecimalCommaAndAtMostTwoDecimals) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12,5"}, {3.0f, "3"},  {0.25f, "0,25"}, {1.999f, "2"},
        {0.004f, "0"},   {-0.0f, "0"}, {-1.5f, "-1,5"}, {1200.0f, "1200"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ZombieCatalogDetails::Number(value), text) << value;
    // A value that isn't a number shows the same marks as an unknown zombie.
    EXPECT_EQ(ZombieCatalogDetails::Number(std::nanf("")), "???");
}

// Cards share the width left after gaps of 12. At 560 there are three columns and two gaps, so a
// card is (560 - 24) / 3, about 178.67 wide; at 379 two columns give 183.5. At 1000 there are
// still three columns, and the cards grow wider instead.
TEST_F(ZombieEncyclopediaTest, TheViewportWidthDecidesColumnsAndCardWidth) {
    struct Case {
        float Width;
        int Columns;
        float CardWidth;
    };
    const Case cases[] = {
        {560, 3, (560 - 24) / 3.0f},
        {379, 2, (379 - 12) / 2.0f},
        {180, 1, 180},
        {1000, 3, (1000 - 24) / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        // One fixture object serves all the cases, so each begins with a fresh scene and
        // catalogue.
        TearDown();
        SetUp();
        Build({c.Width, 600});
        Open();
        EXPECT_EQ(window->Columns(), c.Columns);
        EXPECT_NEAR(window->CellWidth(), c.CardWidth, 1e-3f);
        // With a single column slot 1 sits in the next row, so slot 0 is measured instead and its
        // x is 0.
        ZombieCatalogCell* second = CellOf(c.Columns > 1 ? 1 : 0);
        ASSERT_NE(second, nullptr);
        const auto& rect = *second->GetGameObject().GetComponent<Engine::UI::RectTransform>();
        EXPECT_NEAR(rect.Size().x, c.CardWidth, 1e-3f);
        EXPECT_NEAR(rect.Size().y, ZombieEncyclopediaWindow::CellHeight, 1e-3f);
        EXPECT_NEAR(rect.AnchoredPosition().x, c.Columns > 1 ? c.CardWidth + 12 : 0.0f, 1e-3f);
        // Rows repeat every 268, and no gap of 12 follows the last one. Three columns make 8 rows
        // and a height of 8 * 268 - 12 = 2132; one column makes 24 rows and 6420.
        const float rows = std::ceil(24.0f / static_cast<float>(c.Columns));
        EXPECT_NEAR(Content().SizeDelta().y, rows * 268 - 12, 1e-3f);
    }
}

TEST_F(ZombieEncyclopediaTest, FiveEntriesFillTwentyFourSlotsAndTheExtraOnesCanBeSelected) {
    // All eight rows need 2132, so a height of 3000 shows them without scrolling.
    Build({560, 3000});
    Open();
    EXPECT_EQ(window->Progress->Text(), "Открыто 0 из 24");
    EXPECT_EQ(window->PooledCellCount(), 24) << "a tall viewport shows every slot";
    // Slot 4 holds the last real entry and slot 5 the first without one; while nothing is
    // discovered they look the same.
    for (int slot : {0, 4, 5, 23}) EXPECT_EQ(Caption(slot), "???") << slot;
    EXPECT_EQ(window->SelectedIndex(), 0);

    window->SelectEntry(23);
    EXPECT_EQ(window->SelectedIndex(), 23);
    EXPECT_EQ(window->NameText->Text(), "???");
    EXPECT_TRUE(window->UnknownHint->ActiveSelf());
    // 24 is the first index past the end. An index out of range leaves the selection as it was; it
    // is neither clamped nor cleared.
    for (int ignored : {24, -1, 100}) {
        window->SelectEntry(ignored);
        EXPECT_EQ(window->SelectedIndex(), 23) << ignored;
    }
}

// The automatic choice is made on the first opening only. Discovering basic would make slot 0 the
// first known one, yet slot 7 stays selected even though no entry stands behind it.
TEST_F(ZombieEncyclopediaTest, TheFirstOpeningSelectsTheFirstMetZombieAndLaterOpeningsKeepTheSelection) {
    Build();
    discovery.Discover("bucket");
    Open();
    EXPECT_EQ(window->SelectedIndex(), 2) << "the first discovered entry";
    window->SelectEntry(7);
    controller->Open<Runtime::UI::Windows::MainWindow>();
    discovery.Discover("basic");
    Open();
    EXPECT_EQ(window->SelectedIndex(), 7) << "an in-range selection stays";
}

// Falling back to slot 0 counts as a selection too, so a later discovery of bucket at slot 2
// doesn't move it when the book opens again.
TEST_F(ZombieEncyclopediaTest, WithNothingMetTheFirstSlotIsSelectedAndStaysAfterADiscovery) {
    Build();
    Open();
    EXPECT_EQ(window->SelectedIndex(), 0);
    controller->Open<Runtime::UI::Windows::MainWindow>();
    discovery.Discover("bucket");
    Open();
    EXPECT_EQ(window->SelectedIndex(), 0);
}

// The numbers come from the SimpleEnemy on each template, not from the catalogue entry. The
// crawler has an interval of 1.5, but its tempo of 0 puts the no-attack text in its place.
TEST_F(ZombieEncyclopediaTest, KnownZombiesShowTheirStatsFromTheirTemplates) {
    Build();
    for (const Kind& kind : Kinds) discovery.Discover(kind.Id);
    Open();
    struct Case {
        int Slot;
        const char* Health;
        const char* Damage;
        const char* Interval;
        const char* Speed;
    };
    const Case cases[] = {
        {0, "10 HP", "1", "1,5 с", "0,8 м/с"},
        {1, "12,5 HP", "1", "1,5 с", "0,8 м/с"},
        {2, "30 HP", "1,25", "2 с", "0,6 м/с"},
        {4, "12 HP", "1", "Не атакует", "0,7 м/с"},
    };
    for (const Case& c : cases) {
        window->SelectEntry(c.Slot);
        EXPECT_EQ(window->NameText->Text(), std::string("Name of ") + Kinds[c.Slot].Id);
        EXPECT_EQ(window->NoteText->Text(), std::string("Note of ") + Kinds[c.Slot].Id);
        EXPECT_EQ(window->HealthText->Text(), c.Health) << c.Slot;
        EXPECT_EQ(window->DamageText->Text(), c.Damage) << c.Slot;
        EXPECT_EQ(window->IntervalText->Text(), c.Interval) << c.Slot;
        EXPECT_EQ(window->SpeedText->Text(), c.Speed) << c.Slot;
        EXPECT_FALSE(window->UnknownHint->ActiveSelf());
        // Euler angles are read back as 0 to 360, so the tilt of -4 appears as 360 - 4 = 356.
        EXPECT_NEAR(window->NotePaper->GetTransform().LocalEulerAngles().z, 356.0f, 1e-2f) << "tilted by its angle";
    }
}

// The window writes its stats in Russian form with a decimal comma, and translation turns the
// whole text into the chosen language: "12,5 HP" stays as it is in Russian and becomes "12.5 HP"
// in English and Chinese.
TEST_F(ZombieEncyclopediaTest, StatTextsFollowTheLanguagesDecimalRule) {
    Engine::MemoryResources resources;
    Engine::MemoryStoredSettings settings;
    Engine::LocalFileSystem fileSystem;
    resources.AddText(GameLocalization::CatalogResource, ReadCatalogue());
    Engine::ApplicationOptions options;
    options.SystemLanguage = "ru";
    options.DataFolder = "/tmp";
    Engine::Application application(fileSystem, options);
    // The localization state is static, so it is cleared before it is pointed at this test's own
    // objects.
    GameLocalization::Reset();
    GameLocalization::Configure({&resources, &settings, &application});
    Build();
    discovery.Discover("cone");
    Open();
    // Both texts are copied before a language is selected, so each language translates the same
    // source text.
    const std::string health = window->HealthText->Text();
    const std::string speed = window->SpeedText->Text();
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ru", {"12,5 HP", "0,8 м/с", "1,5 с", "Не атакует"}},
        {"en", {"12.5 HP", "0.8 m/s", "1.5 s", "Doesn't attack"}},
        {"zh", {"12.5 HP", "0.8 米/秒", "1.5 秒", "不攻击"}},
    };
    for (const auto& [language, expected] : cases) {
        GameLocalization::Select(language);
        EXPECT_EQ(GameLocalization::Translate(health), expected[0]) << language;
        EXPECT_EQ(GameLocalization::Translate(speed), expected[1]) << language;
        EXPECT_EQ(GameLocalization::Translate("1,5 с"), expected[2]) << language;
        EXPECT_EQ(GameLocalization::Translate(ZombieCatalogDetails::NoAttack), expected[3]) << language;
    }
    // The configuration holds pointers to resources, settings and application, which are locals.
    // It must be emptied before they go out of scope, or later tests would follow dangling
    // pointers.
    GameLocalization::Reset();
    GameLocalization::Configure({});
}

// A row is 268 high, so an offset of 200 is still in row 0, while 300 / 268 puts row 1 at the top.
TEST_F(ZombieEncyclopediaTest, ScrollingRebindsCardsOnlyPastARowBoundary) {
    Build({560, 600});
    Open();
    const auto mark = [this] {
        // Binding a card writes its caption, so a caption that still says "stale" shows that the
        // card wasn't bound again.
        for (ZombieCatalogCell* cell : window->Cells()) cell->Caption->SetText("stale");
    };
    const auto stale = [this] {
        int count = 0;
        for (ZombieCatalogCell* cell : window->Cells()) count += cell->Caption->Text() == "stale" ? 1 : 0;
        return count;
    };
    const int pool = window->PooledCellCount();
    mark();
    ScrollTo(200);
    EXPECT_EQ(window->FirstRow(), 0);
    EXPECT_EQ(stale(), pool) << "within the first row nothing is rebound";
    ScrollTo(300);
    EXPECT_EQ(window->FirstRow(), 1);
    EXPECT_EQ(stale(), 0) << "past the boundary every card is rebound";
    EXPECT_NE(CellOf(3), nullptr);
    EXPECT_EQ(CellOf(0), nullptr) << "the first row's cards moved down";
    // A card is placed by its slot's row within the content, whatever the scroll offset: slot 3
    // opens row 1, one row height below the top.
    EXPECT_NEAR(CellOf(3)->GetGameObject().GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().y, -268,
                1e-3f);
}

// The pool is columns times the rows needed to cover the height plus two, but no more than the
// slots. A height of 600 needs 3 rows, as 600 / 268 is about 2.2, so 3 * (3 + 2) = 15 cards; 1800
// needs 7 rows, and 3 * 9 = 27 is cut to 24.
TEST_F(ZombieEncyclopediaTest, ThePoolHoldsTheVisibleRowsPlusTwoAndNeverShrinks) {
    struct Case {
        glm::vec2 Viewport;
        int Pool;
    };
    // 560 wide: 3 columns; 8 rows of 24 slots.
    const Case cases[] = {
        {{560, 268}, 3 * (1 + 2)},
        {{560, 600}, 3 * (3 + 2)},
        {{180, 600}, 1 * (3 + 2)},
        {{560, 1800}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Viewport.y);
        TearDown();
        SetUp();
        Build(c.Viewport);
        Open();
        EXPECT_EQ(window->PooledCellCount(), c.Pool);
        // With three columns the content is 2132 high, so 5000 lies past its end and gets clamped.
        // With one column it is 6420 high and 5000 is a real position near the end.
        for (float y : {0.0f, 900.0f, 5000.0f}) {
            ScrollTo(y);
            EXPECT_EQ(window->PooledCellCount(), c.Pool);
        }
    }
    // A taller viewport grows the pool; a smaller one keeps the cards.
    TearDown();
    SetUp();
    Build({560, 268});
    Open();
    auto& view = *window->CatalogScroll->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    // The window is already open here, so the pool has to grow from 9 to 15 on the next frame.
    view.SetSizeDelta({560, 600});
    Frame();
    EXPECT_EQ(window->PooledCellCount(), 15);
    // A new book of this height would need just 9 cards.
    view.SetSizeDelta({560, 268});
    Frame();
    EXPECT_EQ(window->PooledCellCount(), 15);
}

TEST_F(ZombieEncyclopediaTest, ADiscoveryWhileOpenUpdatesProgressCardAndDetails) {
    Build();
    Open();
    window->SelectEntry(1);
    EXPECT_EQ(Caption(1), "???");
    // No frame runs between this call and the checks, so the open window must refresh its
    // progress, card and details within the discovery itself.
    discovery.Discover("cone");
    EXPECT_EQ(window->Progress->Text(), "Открыто 1 из 24");
    EXPECT_EQ(Caption(1), "Name of cone");
    EXPECT_EQ(window->NameText->Text(), "Name of cone");
    EXPECT_EQ(window->HealthText->Text(), "12,5 HP");

    controller->Open<Runtime::UI::Windows::MainWindow>();
    // The label keeps its old text, although two zombies are known by now.
    discovery.Discover("basic");
    EXPECT_EQ(window->Progress->Text(), "Открыто 1 из 24") << "closed, it listens no more";
}

// Selection comes from a click, and a press that turns into a drag must not end as one, even
// though it began on a card.
TEST_F(ZombieEncyclopediaTest, ATapSelectsACardAndADragThatScrollsSelectsNothing) {
    Build({560, 600});
    Open();
    const glm::vec2 tap = ScreenCentreOf(4);
    // The two flags are the press and the release; a tap has both at the same point.
    events->ProcessPointer({0, tap, true, false});
    events->ProcessPointer({0, tap, false, true});
    Frame();
    EXPECT_EQ(window->SelectedIndex(), 4);

    const glm::vec2 start = ScreenCentreOf(1);
    events->ProcessPointer({0, start, true, false});
    // A short move first lets the drag begin before the long one covers most of the distance.
    // Moving up pulls the content up, so its y grows.
    events->ProcessPointer({0, start + glm::vec2(0, 20), false, false});
    events->ProcessPointer({0, start + glm::vec2(0, 320), false, false});
    events->ProcessPointer({0, start + glm::vec2(0, 320), false, true});
    Frame();
    EXPECT_GT(Content().AnchoredPosition().y, 250.0f) << "the drag scrolled";
    // One row is 268 high, so the drag has carried the content at least that far.
    EXPECT_EQ(window->FirstRow(), 1);
    EXPECT_EQ(window->SelectedIndex(), 4) << "and selected nothing";
}

// The book holds the pause, the control lock and the cursor while it is open, and must let go of
// all three whichever way it is closed.
TEST_F(ZombieEncyclopediaTest, WhileOpenTheGameIsPausedAndEscapeOrTheCloseButtonGoBackToTheGame) {
    Build();
    GameObject& close = Engine::UI::UiFactory::CreateUiObject("Close", window->GetGameObject());
    // Build leaves this field unset, so it has to be filled in before Open for the click to be
    // heard.
    window->CloseButton = &close.AddComponent<Engine::UI::Button>();
    Open();
    EXPECT_TRUE(window->Scopes().HoldsPause());
    EXPECT_TRUE(window->Scopes().HoldsControlLock());
    EXPECT_TRUE(window->Scopes().HoldsCursor());
    EXPECT_TRUE(Runtime::Environment::SimulationPause::IsPaused());

    // The key is scripted for a frame that hasn't run yet, so it takes effect only once the frames
    // below are stepped.
    script->PressKey(script->NextFrame(), Engine::KeyCode::Escape);
    Frame();
    Frame();
    EXPECT_EQ(controller->CurrentWindow(), hud);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->Scopes().HoldsPause());
    EXPECT_FALSE(window->Scopes().HoldsControlLock());
    EXPECT_FALSE(window->Scopes().HoldsCursor());
    EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused());

    Open();
    // Raises the click directly, without pointer events, and the window reacts at once, with no
    // frame in between.
    window->CloseButton->OnClick().Raise();
    EXPECT_EQ(controller->CurrentWindow(), hud);
    EXPECT_FALSE(window->Scopes().HoldsPause());
}

TEST_F(ZombieEncyclopediaTest, AnEntryWithoutItsZombieShowsUndiscoveredAndWarnsOnceByIndex) {
    // Has to come before Build, which hands this catalogue to the window.
    catalog->Entries[3].Template = nullptr;
    // Capturing begins before Build, so a warning given while the window is set up is counted too.
    Engine::CaptureLogScope log;
    Build();
    for (const Kind& kind : Kinds) discovery.Discover(kind.Id);
    Open();
    // The book is closed and opened again to show that a second opening doesn't repeat the
    // warning.
    controller->Open<Runtime::UI::Windows::MainWindow>();
    Open();
    EXPECT_EQ(Caption(3), "???");
    window->SelectEntry(3);
    EXPECT_EQ(window->NameText->Text(), "???");
    // All five ids are discovered, but the entry without a template can't be matched to one, so it
    // isn't counted.
    EXPECT_EQ(window->Progress->Text(), "Открыто 4 из 24");
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 1u);
    // The space after the 3 keeps the text from matching an index such as 30.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Catalogue entry 3 "));
}

TEST_F(ZombieEncyclopediaTest, AnEmptyCatalogueShowsTheEmptyMessageAndNoCards) {
    catalog->Entries.clear();
    // Clearing the entries isn't enough, because the minimum would still fill the book with
    // unknown slots.
    catalog->MinimumVisibleSlots = 0;
    Build();
    Open();
    EXPECT_TRUE(window->EmptyMessage->ActiveSelf());
    EXPECT_EQ(window->PooledCellCount(), 0);
    EXPECT_EQ(window->Progress->Text(), "Открыто 0 из 0");
    // With no slot to select, the details fall back to the undiscovered state.
    EXPECT_EQ(window->NameText->Text(), "???");
}

} // namespace
