/*
 * Puts a player, a door and a touch prompt into a small scene and checks what the action button,
 * its label and the reticle show and do. SetUp wires everything but leaves the prompt inactive;
 * Start hands it the player, a command sink and the lock service, activates it and runs one frame.
 * From there the tests change the door, a lock or the focus, run frames and read the widgets,
 * raising the button's click event themselves. A second fixture rebuilds the reticle and the
 * movement icons alone and compares their meshes with computed geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/VertexHelper.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockFlags.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Runtime/UI/Mobile/MobileReticleGraphic.h"
#include "Runtime/UI/Mobile/MovementIconGraphic.h"
#include "Support/GameplayWorld.h"

namespace {

namespace Inputs = Infrastructure::Services::Inputs;
namespace Mobile = Runtime::UI::Mobile;
using Engine::GameObject;

// The player at the origin looking along +z, a shed door 2 m ahead (within reach), and the
// prompt on a 1280 x 720 canvas.
class ActionPromptTest : public ::testing::Test, protected TestSupport::GameplayWorld {
protected:
    TestSupport::FakeInput desktop;
    Inputs::MobileInput commands{static_cast<Inputs::IInput*>(nullptr), {}};
    // Keeps a reference to or use of desktop, so it is declared after it: members are built in
    // declaration order.
    Inputs::PlayerControlLockService locks{desktop, nullptr};

    // Plain pointers into the scene, filled in by SetUp. They own nothing and must not be used
    // once their object is destroyed or TearDown has replaced the scene.
    Runtime::Player::PlayerInteract* player = nullptr;
    Runtime::Doors::SimpleDoor* door = nullptr;
    Mobile::MobileInteractionPrompt* prompt = nullptr;
    GameObject* reticle = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::UI::TextLabel* label = nullptr;

    void SetUp() override {
        // The labels are compared as exact text, so localization state left by another test must
        // not leak in. TearDown resets it again for the next one.
        Runtime::Localization::GameLocalization::Reset();
        Engine::Screen::SetSize(1280, 720);
        GameObject& view = Object("Camera", {0, 0, 0});
        auto& camera = view.AddComponent<Engine::Camera>();
        // The body starts 1.6 below the camera, which makes the origin the eye point rather than
        // the feet. The camera is parented to it further down.
        GameObject& body = Object("Player", {0, -1.6f, 0});
        auto& inventory = body.AddComponent<Runtime::Inventory::Inventory>();
        auto& interactor = body.AddComponent<Runtime::Player::Interactor>();
        interactor.inventory = &inventory;
        interactor.Construct(&camera);
        player = &body.AddComponent<Runtime::Player::PlayerInteract>();
        player->interactor = &interactor;
        player->Construct(&desktop, &locks, nullptr);
        view.GetTransform().SetParent(&body.GetTransform(), true);
        // 2.5 is the centre of the box. With a depth of 1 its near face is at 2.0, the distance
        // the interaction ray has to cover.
        door = &Box("Shed door", {0, 0, 2.5f}).GetGameObject().AddComponent<Runtime::Doors::SimpleDoor>();

        GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(*scene, "Canvas");
        reticle = &Engine::UI::UiFactory::CreateUiObject("Reticle", canvas);
        reticle->AddComponent<Mobile::MobileReticleGraphic>();
        GameObject& action = Engine::UI::UiFactory::CreateUiObject("Action", canvas);
        action.AddComponent<Engine::UI::Image>();
        button = &action.AddComponent<Engine::UI::Button>();
        label = &Engine::UI::UiFactory::CreateUiObject("Label", action).AddComponent<Engine::UI::TextLabel>();
        GameObject& promptObject = Engine::UI::UiFactory::CreateUiObject("Prompt", canvas);
        // Switched off before the component is added, so the prompt does not run until its
        // references are set and Start has called Construct.
        promptObject.SetActive(false);
        prompt = &promptObject.AddComponent<Mobile::MobileInteractionPrompt>();
        prompt->actionButton = button;
        prompt->actionLabel = label;
        prompt->reticle = reticle;
    }
    void TearDown() override {
        // Replacing the scene removes the prompt and the player while the lock service and the
        // inputs they were given are still alive.
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
        Runtime::Localization::GameLocalization::Reset();
        Engine::Screen::Reset();
    }

    // A null sink stands for play without touch controls, a non-null one for the touch mode.
    // Construct has to come before activation, and the frame gives the prompt its first refresh.
    void Start(Inputs::IMobileInputCommands* sink) {
        prompt->Construct(player, sink, &locks);
        prompt->GetGameObject().SetActive(true);
        Frames(1);
    }
    bool ReticleShown() const { return reticle->ActiveSelf(); }
    bool ButtonShown() const { return button->GetGameObject().ActiveSelf(); }
    bool RingFocused() const { return reticle->GetComponent<Mobile::MobileReticleGraphic>()->Focused(); }
};

TEST_F(ActionPromptTest, TheButtonNamesTheFocusedTargetAndALockHidesEverythingInThatFrame) {
    Start(&commands);
    EXPECT_TRUE(ReticleShown());
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(RingFocused());
    EXPECT_EQ(label->Text(), "Открыть дверь");

    {
        // The lease holds the lock until the end of this block, so the frame after the block
        // already runs unlocked.
        Engine::Lease lock = locks.Lock(Inputs::PlayerControlLockFlags::Interaction);
        Frames(1);
        EXPECT_FALSE(ReticleShown());
        EXPECT_FALSE(ButtonShown());
        // Raising the event bypasses the hidden button, so this checks that the click handler
        // itself respects the lock.
        button->OnClick().Raise();
        EXPECT_FALSE(door->IsOpen()) << "a locked press does nothing";
    }
    Frames(1);
    EXPECT_TRUE(ReticleShown());
    EXPECT_TRUE(ButtonShown());

    // Looking away: no focus, the ring dims and the button goes.
    Engine::Destroy(door->GetGameObject());
    // Six frames are enough for the throttled refresh to notice the loss: the next test sees a
    // change within five.
    Frames(6);
    EXPECT_TRUE(ReticleShown());
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(RingFocused());
}

TEST_F(ActionPromptTest, APressActsAndRefreshesTheLabelInTheNextFrameInsteadOfWaiting) {
    Start(&commands);
    ASSERT_EQ(label->Text(), "Открыть дверь");
    // Changes between refreshes show only after the throttle.
    door->SetOpen(true);
    // One frame after the change the old text is still there; after four more, five in all, the
    // new one must have arrived.
    Frames(1);
    EXPECT_EQ(label->Text(), "Открыть дверь");
    Frames(4);
    EXPECT_EQ(label->Text(), "Закрыть дверь");

    Frames(1);
    button->OnClick().Raise();
    EXPECT_FALSE(door->IsOpen()) << "the press acted on the focused door";
    // The press closed the open door, so the text turns back to the offer to open it. Only one
    // frame is allowed, where the change made without a press needed more.
    Frames(1);
    EXPECT_EQ(label->Text(), "Открыть дверь");
}

TEST_F(ActionPromptTest, OutsideTheTouchModeThePromptStaysHidden) {
    Start(nullptr);
    EXPECT_FALSE(prompt->IsMobile());
    EXPECT_FALSE(ReticleShown());
    EXPECT_FALSE(ButtonShown());
    // The door starts closed and must stay closed: without a sink the click has no effect, even if
    // the event is raised.
    button->OnClick().Raise();
    EXPECT_FALSE(door->IsOpen());
}

// Procedural graphics, rebuilt on demand on a rectangle of their own.
class ControlIconTest : public ::testing::Test, protected TestSupport::GameplayWorld {
protected:
    // The pivot is deliberately off centre. On a 48 x 40 rectangle it lies 12 from the left and 30
    // from the bottom, while the centre is at 24 and 20, so a graphic drawn around its pivot would
    // miss the expected positions.
    template <class T> T& Graphic(glm::vec2 size) {
        GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(*scene, "Canvas");
        GameObject& go = Engine::UI::UiFactory::CreateUiObject("Graphic", canvas);
        auto& rect = *go.GetComponent<Engine::UI::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetPivot({0.25f, 0.75f});
        return go.AddComponent<T>();
    }
};

TEST_F(ControlIconTest, TheReticleIsThreeRingsOfFortySegmentsInFixedColours) {
    auto& reticle = Graphic<Mobile::MobileReticleGraphic>({48, 40});
    // Blue appears in none of the expected colours, which shows that the reticle ignores the
    // graphic's own colour.
    reticle.SetColor({0, 0, 1, 1});
    const Engine::Rect rect = reticle.GetPixelAdjustedRect();
    const glm::vec2 centre{rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        reticle.SetFocused(focused);
        reticle.Rebuild();
        const Engine::UI::UiMesh& mesh = reticle.Mesh();
        // Each ring has 41 pairs of vertices for 40 segments, because the pair at angle 0 is
        // repeated at the full turn: 246 vertices and 720 indices in total.
        ASSERT_EQ(mesh.Vertices.size(), 3u * 41u * 2u);
        ASSERT_EQ(mesh.Indices.size(), 3u * 40u * 2u * 3u);
        const Engine::UI::Color32 gold = focused ? Engine::UI::Color32{255, 216, 76, 255} : Engine::UI::Color32{243, 194, 70, 225};
        struct Ring {
            float outer, inner;
            Engine::UI::Color32 color;
        };
        // R is half the shorter side: 20.
        const Ring rings[] = {{20, 16, {24, 45, 24, 245}}, {18.8f, 17.2f, gold}, {1.6f, 0, gold}};
        for (int ring = 0; ring < 3; ++ring) {
            for (int k = 0; k <= 40; ++k) {
                // A ring takes 82 vertices, outer ones at even offsets and inner ones at odd. Ring
                // 1 at k = 3 is therefore 88 and 89.
                const auto& outer = mesh.Vertices[static_cast<std::size_t>(ring * 82 + k * 2)];
                const auto& inner = mesh.Vertices[static_cast<std::size_t>(ring * 82 + k * 2 + 1)];
                const float angle = static_cast<float>(k) * 2.0f * 3.14159265f / 40.0f;
                EXPECT_NEAR(outer.Position.x, centre.x + std::cos(angle) * rings[ring].outer, 1e-3f);
                EXPECT_NEAR(outer.Position.y, centre.y + std::sin(angle) * rings[ring].outer, 1e-3f);
                EXPECT_NEAR(inner.Position.x, centre.x + std::cos(angle) * rings[ring].inner, 1e-3f);
                EXPECT_EQ(outer.Tint, rings[ring].color);
                EXPECT_EQ(inner.Tint, rings[ring].color);
                EXPECT_EQ(outer.Uv0, glm::vec2(0, 0));
            }
        }
        // The first segment's two triangles: (prev outer, outer, inner), (prev outer, inner, prev inner).
        EXPECT_EQ(std::vector<std::uint32_t>(mesh.Indices.begin(), mesh.Indices.begin() + 6),
                  (std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1}));
    }
    // The loop ended with the focus on, so after this rebuild setting it on again changes nothing,
    // while setting it off must mark the vertices dirty.
    reticle.Rebuild();
    reticle.SetFocused(true);
    EXPECT_FALSE(reticle.IsVerticesDirty()) << "no change, no redraw";
    reticle.SetFocused(false);
    EXPECT_TRUE(reticle.IsVerticesDirty());
}

TEST_F(ControlIconTest, BothMovementIconsStayInsideTheirRectInTheirColour) {
    for (const bool jump : {true, false}) {
        SCOPED_TRACE(jump ? "jump" : "run");
        auto& icon = Graphic<Mobile::MovementIconGraphic>({90, 90});
        icon.IsJump = jump;
        icon.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
        icon.Rebuild();
        // One line costs 4 + 2 * 22 = 48 vertices. The jump icon has 10 lines, 502 vertices with
        // the head; the run icon has 11, which makes 550.
        const Engine::UI::UiMesh& mesh = icon.Mesh();
        // The head, then every line as a quad and two end discs of 22 vertices.
        ASSERT_EQ(mesh.Vertices.size(), 22u + (jump ? 10u : 11u) * (4u + 2u * 22u));
        const Engine::Rect rect = icon.GetPixelAdjustedRect();
        for (const auto& vertex : mesh.Vertices) {
            EXPECT_GE(vertex.Position.x, rect.X - 1e-3f);
            EXPECT_LE(vertex.Position.x, rect.X + rect.Width + 1e-3f);
            EXPECT_GE(vertex.Position.y, rect.Y - 1e-3f);
            EXPECT_LE(vertex.Position.y, rect.Y + rect.Height + 1e-3f);
            // 0.5 * 255 is 127.5 and is expected as 128, so the colour conversion must round and
            // not truncate.
            EXPECT_EQ(vertex.Tint, (Engine::UI::Color32{255, 128, 0, 255}));
        }
        // The head's centre sits at (0.59, 0.81) of the rect.
        EXPECT_NEAR(mesh.Vertices[0].Position.x, rect.X + 0.59f * rect.Width, 1e-3f);
        // Vertex 0 is the middle of the head's disc, 53.1 across and 72.9 up on the 90 x 90
        // rectangle.
        EXPECT_NEAR(mesh.Vertices[0].Position.y, rect.Y + 0.81f * rect.Height, 1e-3f);
    }
}

} // namespace
