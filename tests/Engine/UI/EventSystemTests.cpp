/*
 * Feeds pointer input to the UI event system and checks which objects are hit and which events
 * they receive, in what order. The fixture installs a scripted input backend, then creates an
 * event system and a canvas on which the tests place boxes. Input takes one of two paths: actions
 * scripted by frame number and played by stepping frames, or samples handed straight to the event
 * system once its input source is removed. Recorder components append to one shared journal, so a
 * test can compare the sequence across several objects. Tests update the canvases or step a frame
 * after building boxes and before aiming at them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::UI::EventSystem;
using Engine::UI::Image;
using Engine::UI::PointerEventData;
using Engine::UI::PointerSample;
using Journal = std::vector<std::string>;

// Writes every event it receives as "<object>.<event>#<pointer id>".
class Recorder final : public Engine::Behaviour,
                       public Engine::UI::IPointerEnterHandler,
                       public Engine::UI::IPointerExitHandler,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler,
                       public Engine::UI::IPointerClickHandler,
                       public Engine::UI::IInitializePotentialDragHandler,
                       public Engine::UI::IBeginDragHandler,
                       public Engine::UI::IDragHandler,
                       public Engine::UI::IEndDragHandler,
                       public Engine::UI::IDropHandler {
public:
    // The journal is held by reference, so recorders on different objects write into one list and
    // the order between objects stays visible. It must outlive the recorder.
    Recorder(Journal& journal, bool logDrags = false) : journal_(journal), logDrags_(logDrags) {}
    void OnPointerEnter(PointerEventData& e) override { Log("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Log("Exit", e); }
    void OnPointerDown(PointerEventData& e) override { Log("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("Up", e); }
    // Dragging tells a plain click from one that arrives when the same press has already started a
    // drag.
    void OnPointerClick(PointerEventData& e) override { Log(e.Dragging ? "ClickAfterDrag" : "Click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Log("InitDrag", e);
        // This runs on the press, before any movement, so the very first move can already start
        // the drag.
        if (NoThreshold) e.UseDragThreshold = false;
    }
    void OnBeginDrag(PointerEventData& e) override { Log("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override {
        // Drag events follow the pointer's movement and would fill the journal, so they are
        // written only for a test that asks for them.
        if (logDrags_) Log("Drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Log("EndDrag", e); }
    void OnDrop(PointerEventData& e) override {
        // The dragged object's name goes into the entry, so a test can see what was dropped as
        // well as where. Without a dragged object the entry reads "none".
        Log("Drop(" + (e.PointerDrag() ? e.PointerDrag()->Name() : std::string("none")) + ")", e);
    }
    bool NoThreshold = false;

private:
    void Log(const std::string& what, const PointerEventData& e) {
        journal_.push_back(GetGameObject().Name() + "." + what + "#" + std::to_string(e.PointerId));
    }
    Journal& journal_;
    bool logDrags_;
};

// GoogleTest builds a new fixture object for each test, so the journal starts empty and no events
// carry over.
class UiEventSystemTest : public UiTesting::UiFixture {
protected:
    void SetUp() override {
        // The base set-up must come first, because the host and scene used below belong to the
        // base fixture.
        UiFixture::SetUp();
        script = std::make_shared<Engine::ScriptedInputBackend>();
        Engine::InputSystem::Install(host, script);
        events = &Engine::UI::UiFactory::CreateEventSystem(*scene).GetComponent<EventSystem>()[0];
        canvas = &Canvas();
        Frame();
    }

    // A 100 x 100 image whose centre is at the screen point.
    GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 screenCentre, glm::vec2 size = {100, 100}) {
        // Both anchors sit at the parent's lower-left corner, so the point is a screen position
        // only under a canvas that fills the screen. Under another box it counts from that box's
        // corner: {150, 150} inside a 300-wide box centred on 500 gives 350 + 150 = 500.
        auto& go = Ui(parent, name, {0, 0}, {0, 0}, screenCentre, size);
        go.AddComponent<Image>();
        return go;
    }
    std::vector<std::string> HitNames(glm::vec2 point) {
        std::vector<std::string> names;
        // The order of the hits is kept, so comparing the names also checks the front-to-back
        // order.
        for (const auto& hit : events->RaycastAll(point)) names.push_back(hit.GetGameObject()->Name());
        return names;
    }

    std::shared_ptr<Engine::ScriptedInputBackend> script;
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    Journal journal;
};

TEST_F(UiEventSystemTest, RaycastAllListsHitsFrontToBackAcrossSiblingsAndCanvases) {
    // Covers 350 to 650 on both axes, while Child and Front cover only 450 to 550. At 380 Back is
    // therefore the one overlay box under the pointer.
    auto& back = Box(*canvas, "Back", {500, 500}, {300, 300});
    Box(back, "Child", {150, 150});
    Box(*canvas, "Front", {500, 500});
    // As the last sibling this box would come before Front in the list if it still took raycasts.
    Box(*canvas, "NotATarget", {500, 500}).GetComponent<Image>()->SetRaycastTarget(false);
    auto& top = Canvas(Engine::UI::RenderMode::ScreenSpaceOverlay, "Popups");
    top.GetComponent<Engine::UI::Canvas>()->SetSortingOrder(10);
    Box(top, "Popup", {500, 500}, {20, 20});
    // A camera canvas sorts behind every overlay.
    auto& cameraObject = scene->CreateGameObject("UICamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    auto& world = Canvas(Engine::UI::RenderMode::ScreenSpaceCamera, "CameraCanvas");
    world.GetComponent<Engine::UI::Canvas>()->SetWorldCamera(&camera);
    // Centred on the canvas corner, it reaches 2500 units to the right and up, so it lies under
    // the points tested here.
    Box(world, "Far", {0, 0}, {5000, 5000});
    UpdateCanvases();

    EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"Popup", "Front", "Child", "Back", "Far"}));
    EXPECT_EQ(HitNames({380, 380}), (std::vector<std::string>{"Back", "Far"}));
    EXPECT_TRUE(events->IsPointerOverUi({380, 380}));
    // No canvas update follows, so the query must leave out an inactive canvas at once. The point
    // {10, 10} was covered by Far alone.
    world.SetActive(false);
    EXPECT_FALSE(events->IsPointerOverUi({10, 10}));
}

TEST_F(UiEventSystemTest, CanvasGroupsAndClippingHideGraphicsFromRaycasts) {
    auto& window = Ui(*canvas, "Window", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& group = window.AddComponent<Engine::UI::CanvasGroup>();
    auto& inner = Ui(window, "Inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Box(inner, "Button", {200, 200});
    auto& viewport = Box(window, "Viewport", {600, 600}, {100, 100});
    // The viewport's own image stops taking raycasts, so only Row can be reported inside it. The
    // mask still clips.
    viewport.GetComponent<Image>()->SetRaycastTarget(false);
    viewport.AddComponent<Engine::UI::RectMask2D>();
    // The position counts from the viewport's corner at 550, so the row is centred at {600, 650}
    // and spans 500 to 800 in height. The viewport ends at 650, which puts the point at 680 inside
    // the row but outside the mask.
    Box(viewport, "Row", {50, 100}, {100, 300});
    UpdateCanvases();
    EXPECT_EQ(HitNames({200, 200}), (std::vector<std::string>{"Button"}));
    EXPECT_EQ(HitNames({600, 600}), (std::vector<std::string>{"Row"}));
    EXPECT_TRUE(HitNames({600, 680}).empty()) << "the row reaches there, but the viewport clips it";

    // The group sits two levels above the button, so this also checks that blocking passes down
    // through Inner, which has no group yet.
    group.SetBlocksRaycasts(false);
    EXPECT_TRUE(HitNames({200, 200}).empty());
    // A group that ignores its parents decides alone.
    auto& own = inner.AddComponent<Engine::UI::CanvasGroup>();
    own.SetIgnoreParentGroups(true);
    EXPECT_EQ(HitNames({200, 200}), (std::vector<std::string>{"Button"}));
    // Window's group is still off, so this shows that Inner's own setting is obeyed and not merely
    // that the parent is ignored.
    own.SetBlocksRaycasts(false);
    EXPECT_TRUE(HitNames({200, 200}).empty());
}

TEST_F(UiEventSystemTest, MouseClickHoverAndNonInteractableButtons) {
    auto& box = Box(*canvas, "Box", {300, 300});
    box.AddComponent<Recorder>(journal);
    auto& other = Box(*canvas, "Other", {600, 300});
    other.AddComponent<Recorder>(journal);
    // Script times are counted from the next frame to be played, so they do not depend on how many
    // frames the set-up has used.
    const int f = script->NextFrame();
    script->MoveMouseTo(f, {300, 300}).Click(f + 1, 0, 1);
    // The press starts on Box in f + 3, the move to Other in f + 4 goes far past the drag
    // threshold, and the release in f + 5 happens over Other.
    script->MouseButtonDown(f + 3, 0).MoveMouseTo(f + 4, {600, 300}).MouseButtonUp(f + 5, 0);
    // The last scripted action falls in f + 5, the sixth frame, so seven steps play the whole
    // script with one to spare.
    for (int i = 0; i < 7; ++i) Frame();
    // The mouse reports pointer id -1. On release the order is Up on the pressed object, Drop on
    // the object under the pointer, then EndDrag on the dragged one.
    EXPECT_EQ(journal, (Journal{"Box.Enter#-1", "Box.Down#-1", "Box.InitDrag#-1", "Box.Up#-1", "Box.Click#-1",
                                // Pressed on Box, released on Other: a drag, no click for anyone.
                                // The mouse keeps hovering while it drags.
                                "Box.Down#-1", "Box.InitDrag#-1", "Box.Exit#-1", "Other.Enter#-1",
                                "Box.BeginDrag#-1", "Box.Up#-1", "Other.Drop(Box)#-1", "Box.EndDrag#-1"}));
}

TEST_F(UiEventSystemTest, ButtonsRaiseClicksOnlyWhileInteractable) {
    auto& go = Box(*canvas, "Button", {300, 300});
    auto& button = go.AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(go.GetComponent<Image>());
    int clicks = 0;
    auto subscription = button.OnClick().Add([&] { ++clicks; });
    // With no input source, the only samples are those passed to ProcessPointer below, and no
    // frames need to run.
    events->SetInputSource(nullptr);
    UpdateCanvases();
    auto click = [&] {
        // The two flags are pressed and released in this sample. A click takes two samples at the
        // same point, one for each.
        events->ProcessPointer({0, {300, 300}, true, false});
        events->ProcessPointer({0, {300, 300}, false, true});
    };
    click();
    EXPECT_EQ(clicks, 1);
    // The group is on the button's own object. The click must be swallowed and the button must
    // show the Disabled state.
    go.AddComponent<Engine::UI::CanvasGroup>().SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.CurrentSelectionState(), Engine::UI::Selectable::SelectionState::Disabled);
    go.GetComponent<Engine::UI::CanvasGroup>()->SetInteractable(true);
    // The button is interactable again at this point, so a count that stays at 1 can only come
    // from the removed subscription.
    subscription.Reset();
    click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, TwoFingersDragTwoItemsAtOnceAndDropsArriveBeforeEndDrag) {
    auto& left = Box(*canvas, "LeftItem", {200, 200});
    left.AddComponent<Recorder>(journal);
    auto& right = Box(*canvas, "RightItem", {800, 200});
    right.AddComponent<Recorder>(journal);
    auto& slotA = Box(*canvas, "SlotA", {200, 800});
    slotA.AddComponent<Recorder>(journal);
    auto& slotB = Box(*canvas, "SlotB", {800, 800});
    slotB.AddComponent<Recorder>(journal);
    UpdateCanvases();
    const int f = script->NextFrame();
    script->TouchBegan(f, 0, {200, 200}).TouchBegan(f, 1, {800, 200});
    // The distance is the square root of 25 + 25, about 7.1 pixels.
    script->TouchMoved(f + 1, 0, {205, 205}); // inside the 10-pixel threshold: no drag yet
    // At height 500 the fingers are between the items, which end at 250, and the slots, which
    // begin at 750. Hence Exit and BeginDrag come one frame before the slot's Enter.
    script->TouchMoved(f + 2, 0, {200, 500}).TouchMoved(f + 2, 1, {800, 500});
    script->TouchMoved(f + 3, 0, {200, 800}).TouchMoved(f + 3, 1, {800, 800});
    script->TouchEnded(f + 4, 1, {800, 800}); // the second finger lands first
    script->TouchEnded(f + 5, 0, {200, 800});
    for (int i = 0; i < 7; ++i) Frame();

    // Events of the two fingers mix within a frame, so each finger's sequence is picked out and
    // compared alone.
    auto of = [&](int finger) {
        Journal mine;
        for (const auto& line : journal) {
            // Compares the last two characters, which works for one-digit ids only. A mouse entry
            // ends in "-1" and so is not taken for finger 1. The length check keeps the
            // subtraction from wrapping on a short line.
            if (line.size() > 2 && line.substr(line.size() - 2) == "#" + std::to_string(finger)) mine.push_back(line);
        }
        return mine;
    };
    EXPECT_EQ(of(0), (Journal{"LeftItem.Enter#0", "LeftItem.Down#0", "LeftItem.InitDrag#0", "LeftItem.Exit#0",
                              "LeftItem.BeginDrag#0", "SlotA.Enter#0", "LeftItem.Up#0", "SlotA.Drop(LeftItem)#0",
                              "LeftItem.EndDrag#0", "SlotA.Exit#0"}));
    EXPECT_EQ(of(1), (Journal{"RightItem.Enter#1", "RightItem.Down#1", "RightItem.InitDrag#1", "RightItem.Exit#1",
                              "RightItem.BeginDrag#1", "SlotB.Enter#1", "RightItem.Up#1", "SlotB.Drop(RightItem)#1",
                              "RightItem.EndDrag#1", "SlotB.Exit#1"}));
    // Finger 1's drop and end came in frame 4, before finger 0's.
    const auto drop1 = std::find(journal.begin(), journal.end(), "SlotB.Drop(RightItem)#1");
    const auto drop0 = std::find(journal.begin(), journal.end(), "SlotA.Drop(LeftItem)#0");
    // Entries are appended as they arrive, so a smaller index means an earlier event.
    EXPECT_LT(drop1 - journal.begin(), drop0 - journal.begin());
    EXPECT_EQ(events->GetPointerData(0), nullptr) << "a lifted finger is forgotten";
}

TEST_F(UiEventSystemTest, DragThresholdDecidesBetweenClickAndDrag) {
    auto& item = Box(*canvas, "Item", {300, 300});
    auto& recorder = item.AddComponent<Recorder>(journal, true);
    events->SetInputSource(nullptr);
    UpdateCanvases();
    events->ProcessPointer({3, {300, 300}, true, false});
    // The finger has moved by the square root of 36 + 16, about 7.2 pixels, which is under the
    // threshold of 10, and it is still over the item. The release therefore counts as a click.
    events->ProcessPointer({3, {306, 304}, false, false});
    events->ProcessPointer({3, {306, 304}, false, true});
    EXPECT_EQ(journal, (Journal{"Item.Enter#3", "Item.Down#3", "Item.InitDrag#3", "Item.Up#3", "Item.Click#3",
                                "Item.Exit#3"}));

    // Without a threshold the first movement starts the drag; the click no longer comes.
    journal.clear();
    // Recorder reads this flag during the press, so it has to be set before the next pressed
    // sample.
    recorder.NoThreshold = true;
    events->ProcessPointer({3, {300, 300}, true, false});
    // A single pixel is enough once the threshold is off. The release over the same item still
    // delivers a click, but with Dragging set, which is why the journal expects ClickAfterDrag.
    events->ProcessPointer({3, {301, 300}, false, false});
    events->ProcessPointer({3, {301, 300}, false, true});
    // Released over itself: it is also the drop target.
    EXPECT_EQ(journal, (Journal{"Item.Enter#3", "Item.Down#3", "Item.InitDrag#3", "Item.BeginDrag#3", "Item.Drag#3",
                                "Item.Up#3", "Item.ClickAfterDrag#3", "Item.Drop(Item)#3", "Item.EndDrag#3",
                                "Item.Exit#3"}));
}

TEST_F(UiEventSystemTest, AFingerThatVanishesIsReleasedWhereItWasLast) {
    auto& item = Box(*canvas, "Item", {300, 300});
    item.AddComponent<Recorder>(journal);
    UpdateCanvases();
    const int f = script->NextFrame();
    script->TouchBegan(f, 2, {300, 300});
    Frame();
    // Proves that the finger was tracked; otherwise the null check at the end would also pass for
    // a touch that never arrived.
    ASSERT_NE(events->GetPointerData(2), nullptr);
    // The backend loses the finger without an end (the app went to the background).
    script->ReleaseAll(f + 1);
    Frame();
    Frame();
    EXPECT_EQ(events->GetPointerData(2), nullptr);
    // Looks only for the Up event and leaves open which other events the release brings.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Item.Up#2"), journal.end());
}

} // namespace
