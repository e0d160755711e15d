/*
 * Tests two input sources behind one interface: a keyboard and mouse source, and a touch source
 * that can merge a desktop source into its answers. Touch values are pushed in by setters and
 * press methods, and a predicate decides whether the desktop part counts. Reading a one-shot
 * press, a look delta or a slot choice uses it up, while held states stay, so the order of reads
 * within a test matters. Key events are scripted into the next frame and can be read once that
 * frame has been stepped.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Input/KeyCode.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "InputTestHost.h"

namespace {

using Engine::KeyCode;
using Infrastructure::Services::Inputs::IInput;
using Infrastructure::Services::Inputs::MobileInput;
using Infrastructure::Services::Inputs::PCInput;

// A desktop source with fixed answers, counting how often it is asked.
struct FixedInput final : IInput {
    // Reading leaves these values as they are, so a flag answers the same until the test changes
    // it, unlike a touch press.
    glm::vec2 move{0.0f}, look{0.0f};
    bool running = false, jump = false, e = false, inventory = false, menu = false, left = false;
    // Slots count from 0, so -1 stands for no choice.
    int slot = -1;
    glm::vec2 Move() override { return move; }
    glm::vec2 Look() override { return look; }
    bool IsRunning() override { return running; }
    bool JumpPressed() override { return jump; }
    bool IsEPressed() override { return e; }
    bool IsInventoryPressed() override { return inventory; }
    bool IsMenuPressed() override { return menu; }
    bool IsLeftMouseButtonPressed() override { return left; }
    bool HasSelectedInventorySlot() override { return slot >= 0; }
    int SelectedInventorySlot() override { return slot; }
};

class MobileInputTest : public ::testing::Test, protected InputTestHost {
protected:
    FixedInput desktop;
    bool desktopCounts = false;
    // The predicate reads the flag through this when it is called, so a test can switch the
    // desktop on or off after construction. The source is passed by address, so it has to be
    // declared before the input.
    MobileInput input{&desktop, [this] { return desktopCounts; }};
};

TEST_F(MobileInputTest, JoystickAtFullTiltPlusTheForwardKeyStaysAtLengthOne) {
    PCInput keyboard;
    MobileInput merged(&keyboard, [] { return true; });
    script->KeyDown(Next(), KeyCode::W);
    Frame();
    // Stick and W key each give (0, 1). The sum has length 2 and is brought back to 1.
    merged.SetMove({0.0f, 1.0f});
    EXPECT_FLOAT_EQ(glm::length(merged.Move()), 1.0f);
    merged.SetMove({3.0f, 4.0f});
    EXPECT_FLOAT_EQ(glm::length(merged.Move()), 1.0f) << "the stick itself is clamped too";
}

TEST_F(MobileInputTest, TouchLookComesWithTheFirstReadAndTheDesktopPartWithEvery) {
    desktopCounts = true;
    desktop.look = {0.5f, 0.25f};
    input.AddLookDelta({2.0f, 1.0f});
    input.AddLookDelta({1.0f, 1.0f});
    // The two touch deltas add up to (3, 2), and the desktop adds (0.5, 0.25). The second read
    // finds the touch part used up.
    EXPECT_EQ(input.Look(), glm::vec2(3.5f, 2.25f));
    EXPECT_EQ(input.Look(), glm::vec2(0.5f, 0.25f));
}

TEST_F(MobileInputTest, OneShotPressesAreReadOnceAndFallBackToTheDesktopOnlyWhenItCounts) {
    // Member pointers let one loop cover all the operations. A row joins a press with the read
    // that consumes it and the desktop flag behind the same answer, so a new one-shot press needs
    // only a new row.
    struct Case {
        const char* Name;
        void (MobileInput::*Press)();
        bool (MobileInput::*Read)();
        bool FixedInput::*DesktopFlag;
    };
    const Case cases[] = {
        {"jump", &MobileInput::PressJump, &MobileInput::JumpPressed, &FixedInput::jump},
        {"interact", &MobileInput::PressInteract, &MobileInput::IsEPressed, &FixedInput::e},
        {"inventory", &MobileInput::PressInventory, &MobileInput::IsInventoryPressed, &FixedInput::inventory},
        {"use", &MobileInput::PressUseSelectedItem, &MobileInput::IsLeftMouseButtonPressed, &FixedInput::left},
        {"menu", &MobileInput::PressMenu, &MobileInput::IsMenuPressed, &FixedInput::menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        desktopCounts = false;
        // The desktop flag is up but does not count yet, so the first true can come only from the
        // touch press.
        desktop.*c.DesktopFlag = true;
        (input.*c.Press)();
        EXPECT_TRUE((input.*c.Read)());
        EXPECT_FALSE((input.*c.Read)()) << "cleared by the read; the desktop does not count";
        desktopCounts = true;
        EXPECT_TRUE((input.*c.Read)()) << "the desktop's answer while it counts";
        // Lowered again so that no desktop answer is left over for the next row.
        desktop.*c.DesktopFlag = false;
    }
}

TEST_F(MobileInputTest, RunningIsHeldAndMergedWithTheDesktop) {
    input.SetRunning(true);
    EXPECT_TRUE(input.IsRunning());
    EXPECT_TRUE(input.IsRunning()) << "a held state is not cleared";
    input.SetRunning(false);
    // The desktop runs from here on, yet it changes the answer only once the predicate says that
    // it counts.
    desktop.running = true;
    EXPECT_FALSE(input.IsRunning());
    desktopCounts = true;
    EXPECT_TRUE(input.IsRunning());
}

TEST_F(MobileInputTest, EscapeIsTheMenuPressEvenWhenNoDesktopSourceCounts) {
    // There is neither a source nor a predicate to ask, so Escape has to be noticed without a
    // desktop source.
    MobileInput alone(static_cast<IInput*>(nullptr), {});
    EXPECT_FALSE(alone.DesktopActive());
    script->KeyDown(Next(), KeyCode::Escape);
    Frame();
    EXPECT_TRUE(alone.IsMenuPressed());
}

TEST_F(MobileInputTest, ATouchSlotChoiceIsPassedOnUncheckedOnceThenTheDesktopsChoice) {
    // The digit keys give slots 0 to 7, so 42 shows that this class does not check the range.
    input.SelectInventorySlot(42);
    EXPECT_TRUE(input.HasSelectedInventorySlot());
    EXPECT_TRUE(input.HasSelectedInventorySlot()) << "asking does not clear it";
    EXPECT_EQ(input.SelectedInventorySlot(), 42);
    EXPECT_EQ(input.SelectedInventorySlot(), -1);
    desktop.slot = 3;
    EXPECT_FALSE(input.HasSelectedInventorySlot());
    desktopCounts = true;
    EXPECT_TRUE(input.HasSelectedInventorySlot());
    EXPECT_EQ(input.SelectedInventorySlot(), 3);
}

TEST_F(MobileInputTest, ClearingDropsOnlyWhatEachKindOfLockTakes) {
    // Sets the touch states afresh before each kind of clearing, because the checks in between use
    // up presses by reading them.
    const auto pressEverything = [this] {
        input.SetMove({0.5f, 0.5f});
        input.AddLookDelta({1.0f, 1.0f});
        input.SetRunning(true);
        input.PressJump();
        input.PressInteract();
        input.PressInventory();
        input.PressMenu();
        input.PressUseSelectedItem();
        input.SelectInventorySlot(2);
    };
    pressEverything();
    input.ClearMovement();
    EXPECT_EQ(input.Move(), glm::vec2(0.0f));
    EXPECT_FALSE(input.IsRunning());
    EXPECT_FALSE(input.JumpPressed());
    EXPECT_TRUE(input.IsEPressed()) << "interaction is not movement";
    EXPECT_EQ(input.Look(), glm::vec2(1.0f));

    pressEverything();
    // Jump is dropped by this clearing and by the movement one. The inventory and menu presses
    // survive both, and only the full reset takes them.
    input.ClearGameplayActions();
    EXPECT_FALSE(input.IsLeftMouseButtonPressed());
    EXPECT_FALSE(input.JumpPressed());
    EXPECT_FALSE(input.IsEPressed());
    EXPECT_EQ(input.SelectedInventorySlot(), -1);
    EXPECT_TRUE(input.IsInventoryPressed());
    EXPECT_TRUE(input.IsMenuPressed());

    pressEverything();
    input.ResetInput();
    EXPECT_EQ(input.Move(), glm::vec2(0.0f));
    EXPECT_EQ(input.Look(), glm::vec2(0.0f));
    EXPECT_FALSE(input.IsRunning());
    EXPECT_FALSE(input.IsInventoryPressed());
    EXPECT_FALSE(input.IsMenuPressed());
    EXPECT_FALSE(input.HasSelectedInventorySlot());
}

class PCInputTest : public ::testing::Test, protected InputTestHost {
protected:
    PCInput input;
};

TEST_F(PCInputTest, KeysMapToTheirOperationsInTheFrameTheyGoDown) {
    // Next() stays the same until a frame is stepped, so all these keys go down in one frame.
    script->KeyDown(Next(), KeyCode::Space).KeyDown(Next(), KeyCode::E).KeyDown(Next(), KeyCode::I);
    script->KeyDown(Next(), KeyCode::Escape).KeyDown(Next(), KeyCode::LeftShift).KeyDown(Next(), KeyCode::D);
    script->KeyDown(Next(), KeyCode::W);
    Frame();
    EXPECT_TRUE(input.JumpPressed());
    EXPECT_TRUE(input.IsEPressed());
    EXPECT_TRUE(input.IsInventoryPressed());
    EXPECT_TRUE(input.IsMenuPressed());
    EXPECT_TRUE(input.IsRunning());
    // D and W give (1, 1) with length about 1.41, which is scaled to about (0.71, 0.71).
    EXPECT_FLOAT_EQ(glm::length(input.Move()), 1.0f) << "a diagonal is scaled down";
    EXPECT_GT(input.Move().x, 0.0f);
    EXPECT_GT(input.Move().y, 0.0f);
    // No key was released, so running goes on, but jump needs a new key-down.
    Frame();
    EXPECT_FALSE(input.JumpPressed()) << "a held key is no new press";
    EXPECT_TRUE(input.IsRunning());
}

TEST_F(PCInputTest, TheFirstDigitDownChoosesTheSlotAndNineIsNoHotbarKey) {
    Frame();
    EXPECT_FALSE(input.HasSelectedInventorySlot());
    EXPECT_EQ(input.SelectedInventorySlot(), -1);
    // The slot is the digit minus one: 3 gives 2 and beats 5, which would give 4, although 5 was
    // scripted first.
    script->KeyDown(Next(), KeyCode::Alpha9).KeyDown(Next(), KeyCode::Alpha5).KeyDown(Next(), KeyCode::Alpha3);
    Frame();
    EXPECT_TRUE(input.HasSelectedInventorySlot());
    EXPECT_EQ(input.SelectedInventorySlot(), 2) << "digits are checked from 1 upwards";
    // 3 and 5 are still held. If held digits counted, the answer would be 2 again and not 7.
    script->KeyDown(Next(), KeyCode::Alpha8);
    Frame();
    EXPECT_EQ(input.SelectedInventorySlot(), 7);
}

} // namespace
