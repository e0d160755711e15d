/*
 * Starts the game's Gameplay scene in touch or desktop mode and checks which controls, input
 * bindings and HUD parts are live in each. Each test calls Start first, since scene is null until
 * then, and then looks components up in the loaded scene by type. Fingers are scripted on the
 * shared pointer backend by frame number and take effect when RunFrames reaches that frame, so a
 * test scripts first and steps afterwards. Screen size, render settings and load hooks are
 * process-wide state, which is why both Start and TearDown reset them.
 */
#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include <unistd.h>

#include "Support/TestBackends.h"
#include "Content/GameContent.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/IResources.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/Mobile/MobileControlsVisibility.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Runtime/UI/Panels/DesktopAimPoint.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Mobile/MobileJoystick.h"
#include "Runtime/UI/Mobile/MobileLookArea.h"
#include "Runtime/UI/Mobile/MobileMovementArea.h"
#include "Runtime/UI/Mobile/MobileMovementButton.h"
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"
#include "Runtime/UI/Windows/HudSafeArea.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
namespace Inputs = Infrastructure::Services::Inputs;
namespace Mobile = Runtime::UI::Mobile;

// The real Gameplay scene, headless at 1280 x 720, started the way the app starts it with
// or without "--input-mode mobile", past the main menu, with scripted pointers.
class TouchModeSceneTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's data; tests within one process reuse the name, so TearDown has to delete the folder.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-touch-" + std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host;
    // Shared with the input system installed in Start, so a test can go on adding touches after
    // the host is running.
    std::shared_ptr<Engine::ScriptedInputBackend> pointers = std::make_shared<Engine::ScriptedInputBackend>();
    Engine::Scene* scene = nullptr;

    // The order matters: global state is reset and the screen sized before the host exists, the
    // input mode is provided before the scene loads because the installer settles on a mode during
    // loading, and the content is registered and the hooks run before "Gameplay" is asked for by
    // name.
    void Start(bool mobile) {
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::Screen::SetSize(1280, 720);
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        // Desktop mode provides nothing at all, so that case also covers the installer's default,
        // which the desktop test expects to be PC.
        if (mobile) host->Provide(std::make_shared<Engine::DesktopInputMode>(Engine::DesktopInputMode::Mobile));
        Engine::InputSystem::Install(*host, pointers);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        scene = host->Scenes().ActiveScene();
        ASSERT_NE(scene, nullptr);
        TestSupport::EnterGameplay(*scene);
        host->RunFrames(3, Frame);
    }
    // The host goes first, while the global state and the data folder it was started with still
    // exist; the folder is deleted last, when nothing of the host is left to write to it.
    void TearDown() override {
        host.reset();
        Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::Screen::Reset();
        std::filesystem::remove_all(data);
    }
    template <class T> T* Find() { return scene->FindFirst<T>(true); }
    // False both for a component that is missing and for one that is switched off, itself or
    // through a parent. Where the difference matters, the tests check Find for null as well.
    template <class T> bool Active() {
        T* found = Find<T>();
        return found != nullptr && found->GetGameObject().ActiveInHierarchy();
    }
    // Dereferences without a check, so it needs a started scene that contains the installer.
    Runtime::Installers::GameplayInstaller& Installer() { return *Find<Runtime::Installers::GameplayInstaller>(); }
};

TEST_F(TouchModeSceneTest, TheMobileModeBindsTheTouchInputAndAFingerOnTheMovementAreaWalks) {
    Start(true);
    EXPECT_EQ(Installer().InputMode, Inputs::InputMode::Mobile);
    Engine::DI::Container& c = *scene->Container();
    // typeid of a reference to a polymorphic object gives the dynamic type, so this names the
    // class bound behind the interface.
    EXPECT_EQ(typeid(c.Resolve<Inputs::IWorldTapInput>()), typeid(Mobile::MobileWorldTapInput));
    EXPECT_TRUE(Active<Mobile::MobileJoystick>());
    EXPECT_TRUE(Active<Mobile::MobileMovementArea>());
    EXPECT_TRUE(Active<Mobile::MobileLookArea>());
    EXPECT_TRUE(Active<Mobile::MobileMovementButton>());
    ASSERT_NE(Find<Mobile::MobileInteractionPrompt>(), nullptr);
    EXPECT_TRUE(Find<Mobile::MobileInteractionPrompt>()->IsMobile());
    EXPECT_TRUE(Find<Mobile::MobileInteractionPrompt>()->reticle->ActiveSelf());
    ASSERT_NE(Find<Runtime::UI::Windows::HudSafeArea>(), nullptr);

    // A finger pressed low on the left and pushed up past the stick's reach walks forward.
    const int f = pointers->NextFrame();
    // Only y changes, by 100 upwards, so the direction is exactly (0, 1). The press falls on frame
    // f and the drag on f + 1, which is why two frames are run before Move is read.
    pointers->TouchBegan(f, 0, {220, 160}).TouchMoved(f + 1, 0, {220, 260});
    host->RunFrames(2, Frame);
    const glm::vec2 move = c.Resolve<Inputs::IInput>().Move();
    EXPECT_NEAR(move.x, 0.0f, 1e-4f);
    EXPECT_NEAR(move.y, 1.0f, 1e-4f);
    // Two frames have passed since f was taken, so the number is asked for again. Letting go must
    // bring the stick back to exact zero, hence no tolerance.
    pointers->TouchEnded(pointers->NextFrame(), 0, {220, 260});
    host->RunFrames(2, Frame);
    EXPECT_EQ(c.Resolve<Inputs::IInput>().Move(), glm::vec2(0.0f));
}

TEST_F(TouchModeSceneTest, TheDesktopModeKeepsTheTouchControlsOff) {
    Start(false);
    EXPECT_EQ(Installer().InputMode, Inputs::InputMode::PC);
    EXPECT_EQ(scene->Container()->TryResolve<Inputs::IWorldTapInput>(), nullptr);
    EXPECT_FALSE(Active<Mobile::MobileJoystick>());
    EXPECT_FALSE(Active<Mobile::MobileMovementArea>()) << "no invisible surface over the garden";
    EXPECT_FALSE(Active<Mobile::MobileLookArea>());
    EXPECT_FALSE(Active<Mobile::MobileMovementButton>());
    auto* prompt = Find<Mobile::MobileInteractionPrompt>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->IsMobile());
    EXPECT_FALSE(prompt->reticle->ActiveSelf());
    EXPECT_FALSE(prompt->actionButton->GetGameObject().ActiveSelf());
    auto* aim = Find<Runtime::UI::Panels::DesktopAimPoint>();
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->mark->ActiveInHierarchy()) << "the desktop has its own aim mark";
}

// One way into the backpack; the action button in the theme's own button look; and nothing
// of the touch controls drawn over the open letter.
TEST_F(TouchModeSceneTest, TheTouchHudHasOneInventoryButtonAndStepsAsideForTheLetter) {
    Start(true);
    EXPECT_FALSE(Find<Runtime::UI::Panels::DesktopAimPoint>()->mark->ActiveSelf()) << "the reticle is the touch aim";
    auto& installer = Installer();
    const auto peas = host->Get<Engine::IResources>().Load<Config::Inventory::Item::InventoryItemConfig>(
        "Items/Plants/PeaShooter");
    ASSERT_TRUE(installer.PlayerInventory->TryAdd(peas.get(), 1));
    // Half a second of frames after the item is added, so the HUD is counted in its settled state.
    host->RunFrames(30, Frame);
    int inventoryButtons = 0;
    // Buttons are recognised by the text a player reads, not by object name, so a second way into
    // the backpack is caught whatever it is called. Buttons without a label are passed over.
    for (auto* button : scene->FindAll<Engine::UI::Button>(false)) {
        const auto* label = button->GetComponentInChildren<Engine::UI::TextLabel>(true);
        if (label && label->Text() == "Инвентарь" && button->GetGameObject().ActiveInHierarchy()) ++inventoryButtons;
    }
    EXPECT_EQ(inventoryButtons, 1);
    auto* prompt = Find<Mobile::MobileInteractionPrompt>();
    EXPECT_NE(prompt->actionButton->GetComponent<Runtime::UI::Theme::UiButtonThemeComponent>(), nullptr);

    auto* visibility = Find<Mobile::MobileControlsVisibility>();
    ASSERT_NE(visibility, nullptr);
    // The highest alpha over the groups: 0 means every group is hidden, 1 that at least one is
    // fully shown. An empty list would also give 0, so the check for 1 before the letter opens
    // keeps the later check for 0 meaningful.
    auto shown = [&] {
        float alpha = 0.0f;
        for (const auto& group : visibility->groups) alpha = std::max(alpha, group.GetLive()->Alpha());
        return alpha;
    };
    EXPECT_EQ(shown(), 1.0f);
    auto* note = Find<Runtime::Interactable::Readable::ReadableNote>();
    ASSERT_TRUE(note->TryInteract(*Find<Runtime::Player::Interactor>()));
    host->RunFrames(2, Frame);
    EXPECT_EQ(shown(), 0.0f);
    // Alpha alone does not stop a canvas group from catching touches, so an invisible control
    // could still swallow a tap meant for the letter.
    for (const auto& group : visibility->groups) EXPECT_FALSE(group.GetLive()->BlocksRaycasts());
    note->Close();
    host->RunFrames(30, Frame);
    EXPECT_EQ(shown(), 1.0f);
}

TEST_F(TouchModeSceneTest, TheControlsFollowTheSafeAreaFromTheNextFrame) {
    Start(true);
    auto* safe = Find<Runtime::UI::Windows::HudSafeArea>();
    ASSERT_NE(safe, nullptr);
    auto* rect = safe->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(1, 1));
    // A notch on the left and a bar at the bottom.
    Engine::Screen::SetSafeArea(Engine::Rect(64, 36, 1216, 684));
    host->RunFrames(1, Frame);
    // Anchors are fractions of the screen: left 64 / 1280 = 0.05, bottom 36 / 720 = 0.05, right
    // (64 + 1216) / 1280 = 1 and top (36 + 684) / 720 = 1.
    EXPECT_NEAR(rect->AnchorMin().x, 0.05f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMin().y, 0.05f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().y, 1.0f, 1e-5f);
    // The inset must come from the anchors alone; a leftover offset would shift the controls a
    // second time.
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(0, 0));
    // A rotation: new size, whole screen safe again.
    Engine::Screen::SetSize(720, 1280);
    host->RunFrames(1, Frame);
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(1, 1));
}

} // namespace
