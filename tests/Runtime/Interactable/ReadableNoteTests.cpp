/*
 * Drives a readable note through its whole cycle: taken from the table, held before the camera,
 * closed and moved back. A reading starts with TryInteract, which locks the controls and turns the
 * note's collider off. It ends through the view's button, Escape or the shared close button, and
 * the bus then carries one closed signal, counted in closes. The moves take several frames, so the
 * tests step the world with Frames before they check a resting position. The remaining tests cover
 * a refused reading and a note disabled halfway.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Physics/Collider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/GameSignals/ReadableNoteClosedSignal.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Interactable/Readable/ReadableNoteView.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/Windows/WorldInspectCloseButton.h"
#include "Support/GameplayWorld.h"

namespace {

using Runtime::Interactable::Readable::ReadableNote;
using Runtime::Interactable::Readable::ReadableNoteView;
namespace Inputs = Infrastructure::Services::Inputs;

// Services that the note is constructed with by pointer. Member order matters: locks takes a
// reference to input, so input has to be declared first.
struct NoteFakes {
    TestSupport::FakeInput input;
    Inputs::PlayerControlLockService locks{input, nullptr};
    Inputs::PCCursorLockService cursor;
    Infrastructure::Services::GameSignals::GameSignalBus bus;
    Engine::UI::Button* viewButton = nullptr;
    // A paper view with its own close button.
    Engine::Template view{"Reading View", [this](Engine::GameObject& root) {
        root.AddComponent<Engine::UI::RectTransform>();
        auto& body = root.CreateChild("Text").AddComponent<Engine::UI::TextLabel>();
        viewButton = &root.CreateChild("Close").AddComponent<Engine::UI::Button>();
        root.AddComponent<ReadableNoteView>().Configure(&body, viewButton);
        root.SetActive(false);
    }};
};

// NoteFakes stands before GameplayWorld in the base list, so it is constructed first and destroyed
// last. The world and its objects can therefore still reach the locks, the cursor and the bus
// while they are torn down.
class ReadableNoteTest : public ::testing::Test, protected NoteFakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override {
        RecordSounds({"note_paper", "ui_error"});
        Engine::GameObject& eyes = Object("Camera", {0, 1.6f, 0});
        camera = &eyes.AddComponent<Engine::Camera>();
        anchor = &eyes.CreateChild("ReadableNoteAnchor").GetTransform();
        closeButton = &Object("Close Button").AddComponent<Runtime::UI::Windows::WorldInspectCloseButton>();
        signals = bus.Subscribe<Runtime::GameSignals::ReadableNoteClosedSignal>(
            [this](const Runtime::GameSignals::ReadableNoteClosedSignal&) { ++closes; });
        player = &Object("Player").AddComponent<Runtime::Player::Interactor>();
    }

    // Builds a letter on the table at height 0.8. The object is inactive while its components are
    // added and Construct runs, so that the note becomes active with its template and services
    // already set. Without a view the reading falls back to the shared close button; without an
    // anchor the note gets no camera.
    ReadableNote& Letter(bool withView, bool withAnchor = true) {
        Engine::GameObject& letter = Object("Letter", {0, 0.8f, 1.0f});
        letter.SetActive(false);
        letter.AddComponent<Engine::BoxCollider>(glm::vec3(0.2f, 0.01f, 0.3f));
        ReadableNote& note = letter.AddComponent<ReadableNote>();
        note.ReadingViewTemplate = withView ? &view : nullptr;
        note.Construct(&cursor, &locks, nullptr, withAnchor ? camera : nullptr, closeButton, &bus);
        letter.SetActive(true);
        return note;
    }
    // The key is booked for the coming frame and then that frame is run, since a press booked
    // without a frame would not be seen by the note.
    void PressEscape() {
        keys->PressKey(keys->NextFrame(), Engine::KeyCode::Escape);
        Frames(1);
    }

    Engine::Camera* camera = nullptr;
    Engine::Transform* anchor = nullptr;
    Runtime::UI::Windows::WorldInspectCloseButton* closeButton = nullptr;
    Runtime::Player::Interactor* player = nullptr;
    Engine::Subscription signals;
    int closes = 0;
};

TEST_F(ReadableNoteTest, ReadingBringsItBeforeTheCameraAndLocksTheControls) {
    ReadableNote& note = Letter(true);
    const glm::vec3 onTable = note.GetTransform().Position();
    EXPECT_TRUE(note.TryInteract(*player));
    EXPECT_TRUE(note.IsReading());
    EXPECT_TRUE(locks.IsMovementLocked());
    EXPECT_FALSE(note.GetComponent<Engine::Collider>()->Enabled());
    EXPECT_EQ(Played("note_paper"), 1);
    ASSERT_NE(note.ReadingView(), nullptr);
    EXPECT_TRUE(note.ReadingView()->GetGameObject().ActiveSelf());
    EXPECT_EQ(note.ReadingView()->Body()->Text(), ReadableNoteView::GrandfatherText);
    EXPECT_FALSE(closeButton->IsShown()) << "the view's own button closes it";
    Frames(20);
    // The offset is in the anchor's own space: 0.15 below it and 0.65 in front. With the anchor
    // level at the camera's height of 1.6, that is a height of 1.45.
    EXPECT_NEAR(glm::distance(note.GetTransform().Position(), anchor->TransformPoint({0, -0.15f, 0.65f})), 0.0f, 1e-4f);
    EXPECT_FALSE(note.TryInteract(*player)) << "already being read";
    (void)onTable;
}

TEST_F(ReadableNoteTest, EscapeAndTheButtonEachCloseOncePerReading) {
    struct Case {
        const char* name;
        bool button;
    };
    // Both cases run in one fixture, so closes is reset at the top of the loop and the letter is
    // destroyed at the end, with a frame for the removal to take effect.
    for (const Case& c : {Case{"Escape", false}, Case{"close button", true}}) {
        SCOPED_TRACE(c.name);
        closes = 0;
        ReadableNote& note = Letter(true);
        const glm::vec3 onTable = note.GetTransform().Position();
        ASSERT_TRUE(note.TryInteract(*player));
        Frames(20);
        const auto close = [&] {
            if (c.button) {
                viewButton->OnClick().Raise();
                Frames(1);
            } else {
                PressEscape();
            }
        };
        close();
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(note.IsClosing());
        // One frame has passed since the first close, so the note is still on its way back. The
        // second request must neither raise another signal nor restart the move.
        close();  // again, during the move back
        EXPECT_EQ(closes, 1) << "one close per reading";
        EXPECT_FALSE(note.TryInteract(*player)) << "not while it moves back";
        Frames(20);
        EXPECT_FALSE(note.IsReading());
        EXPECT_FALSE(locks.IsMovementLocked());
        EXPECT_TRUE(note.GetComponent<Engine::Collider>()->Enabled());
        EXPECT_NEAR(glm::distance(note.GetTransform().Position(), onTable), 0.0f, 1e-4f);
        EXPECT_EQ(closes, 1);
        Engine::Destroy(note.GetGameObject());
        Frames(1);
    }
}

TEST_F(ReadableNoteTest, TheClosingKeyKeepsTheLockToTheEndOfItsFrame) {
    ReadableNote& note = Letter(false);
    ASSERT_TRUE(note.TryInteract(*player));
    EXPECT_TRUE(closeButton->IsShown()) << "without a view the shared close button shows";
    Frames(20);
    // No frame runs between this call and the lock check. Releasing the lock at once would let the
    // key that closed the note start a new interaction within the same frame.
    closeButton->CloseCurrent();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closeButton->IsShown());
    EXPECT_TRUE(locks.IsInteractionLocked()) << "held until the frame ends";
    Frames(1);
    EXPECT_FALSE(locks.IsInteractionLocked());
}

TEST_F(ReadableNoteTest, ALetterWithNowhereToBeHeldRefusesAndTheInteractorSoundsIt) {
    ReadableNote& note = Letter(true, false);
    // Letter has already withheld the camera; clearing ReadAnchor as well leaves the note no place
    // to be held.
    note.ReadAnchor = nullptr;
    EXPECT_FALSE(note.TryInteract(*player));
    EXPECT_FALSE(note.IsReading());
    EXPECT_FALSE(locks.IsMovementLocked());

    // Through the interactor's ray, the refusal plays the error sound.
    Engine::GameObject& eyes = Object("Eyes", {0, 0.9f, 1.0f});
    // The camera sits 0.1 above the letter's centre, and a pitch of 90 degrees turns its view
    // straight down onto the collider.
    auto& look = eyes.AddComponent<Engine::Camera>();
    eyes.GetTransform().SetEulerAngles({90, 0, 0});
    player->Construct(&look);
    EXPECT_FALSE(player->TryInteract());
    // The count covers the direct TryInteract above too, so a total of 1 shows that the note
    // itself stays silent and the interactor makes the sound.
    EXPECT_EQ(Played("ui_error"), 1);
}

TEST_F(ReadableNoteTest, ALetterPutAwayMidReadingGoesBackWithoutTheSignal) {
    ReadableNote& note = Letter(true);
    const glm::vec3 onTable = note.GetTransform().Position();
    ASSERT_TRUE(note.TryInteract(*player));
    Frames(5);
    // No frame runs after the disable, so the unlock, the hidden view and the return to the table
    // must all happen inside SetEnabled and not through the usual move back.
    note.SetEnabled(false);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(locks.IsMovementLocked());
    EXPECT_FALSE(note.ReadingView()->GetGameObject().ActiveSelf());
    EXPECT_NEAR(glm::distance(note.GetTransform().Position(), onTable), 0.0f, 1e-4f);
    note.SetEnabled(true);
    EXPECT_TRUE(note.TryInteract(*player)) << "readable again";
}

} // namespace
