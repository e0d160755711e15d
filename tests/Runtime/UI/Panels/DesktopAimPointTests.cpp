/*
 * Checks what an aim point shows for the thing in front of the player: the mark, the prompt, one
 * of two glyphs and a label. The fixture wires up a player, a camera, an inventory, a control lock
 * and a door, and leaves the aim point inactive. One table-driven test then gives the aim point
 * its inputs row by row, switches it on, runs a frame and compares what is visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockFlags.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/UI/Panels/DesktopAimPoint.h"
#include "Support/GameplayWorld.h"

namespace {

namespace Inputs = Infrastructure::Services::Inputs;
using Engine::GameObject;
using Runtime::UI::Panels::DesktopAimPoint;

// Takes any held item, as a pot or a running process would take an accelerator.
struct AnyUse : Engine::Behaviour, Runtime::Interactable::Base::IItemUseTarget {
    bool CanUseItem(Runtime::Player::Interactor&, const Runtime::Inventory::InventorySlot&) override { return true; }
    bool TryUseItem(Runtime::Player::Interactor&, const Runtime::Inventory::InventorySlot&) override { return true; }
};

// The player at the origin looking along +z through a 1280 x 720 camera; a shed door 2 m
// ahead that also takes a held item.
class DesktopAimPointTest : public ::testing::Test, protected TestSupport::GameplayWorld {
protected:
    // Declared before locks, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    TestSupport::FakeInput desktop;
    // Passing this to Construct is what selects touch mode; the test doesn't drive it any further.
    // The cast gives the null argument its pointer type.
    Inputs::MobileInput touch{static_cast<Inputs::IInput*>(nullptr), {}};
    Inputs::PlayerControlLockService locks{desktop, nullptr};
    // The inventory is handed the raw pointer, so the fixture keeps the item alive for the whole
    // test.
    std::shared_ptr<Config::Inventory::Item::ProcessAcceleratorItemConfig> catalyst = [] {
        auto item = std::make_shared<Config::Inventory::Item::ProcessAcceleratorItemConfig>();
        item->Id = "bio_catalyst";
        item->Stackable = true;
        item->MaxStack = 10;
        return item;
    }();

    Runtime::Player::PlayerInteract* player = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::Doors::SimpleDoor* door = nullptr;
    DesktopAimPoint* aim = nullptr;
    GameObject *mark = nullptr, *prompt = nullptr, *mouse = nullptr, *key = nullptr;
    Engine::UI::TextLabel* label = nullptr;

    void SetUp() override {
        Runtime::Localization::GameLocalization::Reset();
        Engine::Screen::SetSize(1280, 720);
        GameObject& view = Object("Camera", {0, 0, 0});
        auto& camera = view.AddComponent<Engine::Camera>();
        GameObject& body = Object("Player", {0, -1.6f, 0});
        inventory = &body.AddComponent<Runtime::Inventory::Inventory>();
        inventory->ConfigureSlots(35, 8);
        auto& interactor = body.AddComponent<Runtime::Player::Interactor>();
        interactor.inventory = inventory;
        interactor.Construct(&camera);
        player = &body.AddComponent<Runtime::Player::PlayerInteract>();
        player->interactor = &interactor;
        player->Construct(&desktop, &locks, nullptr);
        view.GetTransform().SetParent(&body.GetTransform(), true);
        GameObject& shed = Box("Shed door", {0, 0, 2.5f}).GetGameObject();
        door = &shed.AddComponent<Runtime::Doors::SimpleDoor>();
        // On the same object as the door, so one target offers two actions: opening it with empty
        // hands, or using a held item on it.
        shed.AddComponent<AnyUse>();

        GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(*scene, "Canvas");
        mark = &Engine::UI::UiFactory::CreateUiObject("Mark", canvas);
        prompt = &Engine::UI::UiFactory::CreateUiObject("Prompt", canvas);
        mouse = &Engine::UI::UiFactory::CreateUiObject("Mouse", *prompt);
        key = &Engine::UI::UiFactory::CreateUiObject("Key", *prompt);
        label = &Engine::UI::UiFactory::CreateUiObject("Label", *prompt).AddComponent<Engine::UI::TextLabel>();
        GameObject& aimObject = Engine::UI::UiFactory::CreateUiObject("Aim", canvas);
        aimObject.SetActive(false);
        aim = &aimObject.AddComponent<DesktopAimPoint>();
        aim->mark = mark;
        aim->prompt = prompt;
        aim->mouseGlyph = mouse;
        aim->keyGlyph = key;
        aim->actionLabel = label;
    }
    void TearDown() override {
        // The world is a base class and so outlives this class's own members. Changing the scene
        // here removes the components while the input, locks and item they point to still exist.
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
        Runtime::Localization::GameLocalization::Reset();
        Engine::Screen::Reset();
    }
};

TEST_F(DesktopAimPointTest, TheMarkAndTheKeyForWhatIsInReach) {
    // The four flags after the name set the row up; the rest is what must be shown. An empty label
    // goes with a hidden prompt and isn't compared.
    struct Case {
        const char* name;
        bool touchMode, locked, holding, doorThere;
        bool markShown, promptShown, mouseShown;
        const char* label;
    };
    for (const Case& c : {
             Case{"a door in reach", false, false, false, true, true, true, false, "Открыть дверь"},
             Case{"a held item it takes", false, false, true, true, true, true, true, "Ускорить"},
             Case{"nothing in reach", false, false, false, false, true, false, false, ""},
             Case{"interaction locked", false, true, false, true, false, false, false, ""},
             Case{"the touch mode has its own aim", true, false, false, true, false, false, false, ""},
         }) {
        SCOPED_TRACE(c.name);
        // Off while the row is set up and on again below, so that enabling meets this row's inputs
        // and not those of the row before.
        aim->GetGameObject().SetActive(false);
        aim->Construct(player, c.touchMode ? &touch : nullptr, &locks);
        door->GetGameObject().SetActive(c.doorThere);
        if (c.holding) {
            ASSERT_TRUE(inventory->TryAdd(catalyst.get(), 1));
        }
        // Declared inside the loop, so a lock taken for one row is released at the end of that
        // row; in the other rows the lease stays empty.
        Engine::Lease lock;
        if (c.locked) lock = locks.Lock(Inputs::PlayerControlLockFlags::Interaction);
        // Clears the last row's text, so a match further down must have been written in this pass.
        label->SetText("");
        aim->GetGameObject().SetActive(true);
        Frames(1);
        EXPECT_EQ(mark->ActiveSelf(), c.markShown);
        EXPECT_EQ(prompt->ActiveSelf(), c.promptShown);
        if (c.promptShown) {
            EXPECT_EQ(mouse->ActiveSelf(), c.mouseShown);
            // A shown prompt has exactly one glyph: the mouse for using the held item, the key for
            // opening the door.
            EXPECT_EQ(key->ActiveSelf(), !c.mouseShown);
            EXPECT_EQ(label->Text(), c.label);
        }
        // An item left here would carry over into the rows that follow, which expect empty hands.
        inventory->Clear();
    }
}

} // namespace
