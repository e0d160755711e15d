#pragma once
// The Gameplay scene as the app starts it at 1280 x 720, past the main menu, played through
// real key, mouse and touch events of the scripted input backend. There is no path-finding:
// the body is set down in front of each thing and the view turned onto it, with mouse
// motion on the desktop or drags on the look area in touch mode.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Support/EnterGameplay.h"
#include "Support/TestBackends.h"

namespace TestSupport {

class ScriptedGameplayTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("garden-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
         std::to_string(getpid()));
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();
    std::unique_ptr<Engine::Host> host;
    std::shared_ptr<Engine::ScriptedInputBackend> script = std::make_shared<Engine::ScriptedInputBackend>();
    Engine::Scene* scene = nullptr;
    Runtime::Installers::GameplayInstaller* installer = nullptr;
    Runtime::Player::PlayerMove* body = nullptr;
    Runtime::Player::Interactor* player = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::UI::Mobile::MobileInteractionPrompt* prompt = nullptr;
    Infrastructure::Services::Inputs::IMobileInputCommands* commands = nullptr;
    bool mobile = false;

    // The game as the app starts it, with or without the touch controls.
    void Start(bool touch) {
        mobile = touch;
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::Screen::SetSize(1280, 720);
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<PhysicsHost>(options);
        if (touch) host->Provide(std::make_shared<Engine::DesktopInputMode>(Engine::DesktopInputMode::Mobile));
        Engine::InputSystem::Install(*host, script);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        scene = host->Scenes().ActiveScene();
        ASSERT_NE(scene, nullptr);
        EnterGameplay(*scene);
        // These scripts play the garden past its first day's tutorial.
        SetTutorialAside(*scene);
        Frames(30);
        installer = scene->FindFirst<Runtime::Installers::GameplayInstaller>(true);
        body = scene->FindFirst<Runtime::Player::PlayerMove>();
        player = scene->FindFirst<Runtime::Player::Interactor>();
        prompt = scene->FindFirst<Runtime::UI::Mobile::MobileInteractionPrompt>(true);
        ASSERT_NE(installer, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(player, nullptr);
        inventory = player->Inventory();
        ASSERT_NE(inventory, nullptr);
        if (touch) {
            ASSERT_NE(prompt, nullptr);
            ASSERT_TRUE(prompt->IsMobile());
            commands = scene->Container()->TryResolve<Infrastructure::Services::Inputs::IMobileInputCommands>();
            ASSERT_NE(commands, nullptr);
        }
    }
    void TearDown() override {
        host.reset();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::Screen::Reset();
        std::filesystem::remove_all(data);
    }

    void Frames(int count) { host->RunFrames(count, Frame); }
    int Next() const { return script->NextFrame(); }

    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const auto& entry : log->Sink().Entries()) {
            if (entry.Level == Engine::LogLevel::Error || entry.Level == Engine::LogLevel::Exception) {
                found.push_back(entry.Message);
            }
        }
        return found;
    }

    // ---- In the world ----

    // Sets the body down on its feet, then lets it settle.
    void StandAt(const glm::vec3& feet) {
        body->GetTransform().SetPosition(feet);
        Frames(10);
    }

    // How far the view is off a point: yaw and pitch in degrees.
    glm::vec2 AimError(const glm::vec3& point) const {
        const glm::vec3 to = point - player->PlayerCamera()->GetTransform().Position();
        const glm::vec3 forward = body->GetTransform().Forward();
        const float yaw = std::remainder(glm::degrees(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z)), 360.0f);
        const float pitch = glm::degrees(std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z))) - body->Pitch();
        return {yaw, pitch};
    }

    // Turns the view onto a point, correcting each frame from what the camera shows.
    void LookAt(const glm::vec3& point) {
        ASSERT_NE(player->PlayerCamera(), nullptr);
        if (mobile) {
            TouchLookAt(point);
            return;
        }
        const float degreesPerCount = 0.1f * body->MouseSensitivity;
        for (int i = 0; i < 240; ++i) {
            const glm::vec2 error = AimError(point);
            if (std::fabs(error.x) < 0.15f && std::fabs(error.y) < 0.15f) return;
            script->MoveMouseBy(Next(), glm::vec2(error.x, -error.y) * (0.6f / degreesPerCount));
            Frames(1);
        }
        FAIL() << "the view did not settle on the point: is the pointer captured?";
    }
    void LookAt(const Engine::GameObject& object) {
        const auto* collider = object.GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr) << object.Name();
        LookAt(collider->GetBounds().Center);
        Frames(12); // the hover refresh
    }

    // One drag on the look area, right of centre, ending the given distance from where it
    // began. It swings out first, so it is never taken for a tap on the world.
    void Drag(glm::vec2 by) {
        const glm::vec2 from{1000.0f, 420.0f};
        const int f = Next();
        script->TouchBegan(f, 1, from)
            .TouchMoved(f + 1, 1, from + glm::vec2(0.0f, 60.0f))
            .TouchMoved(f + 2, 1, from + glm::vec2(0.0f, 120.0f))
            .TouchMoved(f + 3, 1, from + by)
            .TouchEnded(f + 4, 1, from + by);
        Frames(6);
    }
    void TouchLookAt(const glm::vec3& point) {
        if (!touchGain_) {
            // Which way and how far a pixel of drag turns the view.
            const glm::vec2 before = AimError(point);
            Drag({60.0f, 0.0f});
            const glm::vec2 afterX = AimError(point);
            Drag({0.0f, 60.0f});
            const glm::vec2 afterY = AimError(point);
            touchGain_ = glm::vec2((before.x - afterX.x) / 60.0f, (afterX.y - afterY.y) / 60.0f);
            ASSERT_GT(std::fabs(touchGain_->x), 1e-3f) << "a drag does not turn the view";
            ASSERT_GT(std::fabs(touchGain_->y), 1e-3f) << "a drag does not pitch the view";
        }
        for (int i = 0; i < 60; ++i) {
            const glm::vec2 error = AimError(point);
            if (std::fabs(error.x) < 0.3f && std::fabs(error.y) < 0.3f) return;
            glm::vec2 by = error / *touchGain_ * 0.8f;
            if (glm::length(by) > 300.0f) by = glm::normalize(by) * 300.0f;
            Drag(by);
        }
        FAIL() << "the view did not settle on the point";
    }

    // Touch mode: the action button under the reticle names the press, and a tap on it acts.
    void TapAction(const char* label) {
        Frames(8);
        ASSERT_NE(prompt->actionButton, nullptr);
        ASSERT_TRUE(prompt->actionButton->GetGameObject().ActiveInHierarchy()) << "no action offered for " << label;
        ASSERT_NE(prompt->actionLabel, nullptr);
        EXPECT_EQ(prompt->actionLabel->Text(), Runtime::Localization::GameLocalization::Translate(label));
        const auto corners =
            prompt->actionButton->GetGameObject().GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        script->Tap(Next(), 2, centre);
        Frames(4);
    }

    void Press(Engine::KeyCode key) {
        script->PressKey(Next(), key);
        Frames(3);
    }
    void Click() {
        script->Click(Next());
        Frames(3);
    }
    // The hotbar key of the slot holding the item; in touch mode what a tap on its hotbar
    // cell sends.
    void Select(const std::string& itemId) {
        for (int slot = 0; slot < inventory->SelectableSlotsCount(); ++slot) {
            Runtime::Inventory::InventorySlot held;
            if (inventory->TryGetSlot(slot, held) && !held.IsEmpty() && held.Stack().Item()->Id == itemId) {
                if (mobile) {
                    commands->SelectInventorySlot(slot);
                    Frames(2);
                } else {
                    Press(static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + slot));
                }
                ASSERT_EQ(inventory->SelectedSlotIndex(), slot);
                return;
            }
        }
        FAIL() << "no hotbar slot holds " << itemId;
    }
    // E, or the action button naming what it does.
    void Interact(const char* label) {
        if (mobile) {
            TapAction(label);
        } else {
            Press(Engine::KeyCode::E);
        }
    }
    // The left button with the selected item, or the action button naming it.
    void Use(const char* label) {
        if (mobile) {
            TapAction(label);
        } else {
            Click();
        }
    }

    int Count(const std::string& itemId) const {
        int count = 0;
        for (int slot = 0; slot < inventory->SlotsLength(); ++slot) {
            Runtime::Inventory::InventorySlot held;
            if (inventory->TryGetSlot(slot, held) && !held.IsEmpty() && held.Stack().Item()->Id == itemId) {
                count += held.Stack().Amount();
            }
        }
        return count;
    }

private:
    std::optional<glm::vec2> touchGain_;
};

} // namespace TestSupport
