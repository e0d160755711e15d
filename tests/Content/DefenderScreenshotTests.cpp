// Renders the garden field under a private Xvfb with the four defenders planted, a green
// and a red place under the look, a wounded plant's bar and a pea in flight.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"
#include "Support/WaitForSaveRestore.h"

#include "Support/ScreenRig.h"

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/GameContent.h"
#include "Content/Templates/Defenders.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Player/Interactor.h"

// The driver-leak suppressions of this executable live beside the gameplay screenshots.

namespace {

using Runtime::Interactable::Target::PlantPlace::PlantPlace;

constexpr int Width = 640;
constexpr int Height = 360;

class DefenderScreenshots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, 1280, 720);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions hostOptions;
        hostOptions.DataDirectory = dataFolder_.string();
        hostOptions.Headless = false;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, hostOptions, error);
        ASSERT_TRUE(rig_) << error;
        host_ = &rig_->Host();
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
        host_->Scenes().LoadScene("Gameplay");
        TestSupport::WaitForSaveRestore(*host_);
        scene_ = host_->Scenes().ActiveScene();
        TestSupport::EnterGameplay(*scene_);
        installer_ = scene_->FindFirst<Runtime::Installers::GameplayInstaller>();
        ASSERT_NE(installer_, nullptr);
        scene_->FindFirst<Runtime::Environment::GameCalendar>()->Restore(1, 12.0f);
    }

    void TearDown() override {
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    PlantPlace& At(int lane, int column) {
        return *installer_->ScenePlantPlaces[static_cast<std::size_t>(lane * 9 + column)];
    }
    std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> Item(const std::string& name) {
        return host_->Get<Engine::IResources>().Load<Config::Inventory::Item::PlantItemConfig>("Items/Plants/" + name);
    }
    Runtime::Player::Interactor& Looker(const Config::Inventory::Item::InventoryItemConfig* selected) {
        Engine::GameObject& go = scene_->CreateGameObject("Looker");
        auto& inventory = go.AddComponent<Runtime::Inventory::Inventory>();
        inventory.ConfigureSlots(35, 8);
        if (selected) inventory.TryAdd(selected, 1);
        inventory.SelectSlot(0);
        return go.AddComponent<Runtime::Player::Interactor>();
    }

    std::vector<std::uint8_t> Take(const std::string& name) {
        rig_->Window().PumpEvents();
        rig_->Renderer().Render();
        auto pixels = rig_->Renderer().ReadPixels(Width, Height);
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-defenders-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        Engine::PngFile::Write(path, Width, Height, pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        return pixels;
    }

    // Mean colour of a small patch around where a world point shows.
    static glm::vec3 Around(const std::vector<std::uint8_t>& pixels, const glm::vec3& world, int half = 2) {
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        const int cx = static_cast<int>(s.x);
        const int cy = Height - 1 - static_cast<int>(s.y);
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y) {
            for (int x = cx - half; x <= cx + half; ++x) {
                const int px = std::clamp(x, 0, Width - 1), py = std::clamp(y, 0, Height - 1);
                const std::size_t i = (static_cast<std::size_t>(py) * Width + static_cast<std::size_t>(px)) * 4u;
                sum += glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-defenders-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Host* host_ = nullptr;
    Engine::Scene* scene_ = nullptr;
    Runtime::Installers::GameplayInstaller* installer_ = nullptr;
};

TEST_F(DefenderScreenshots, TheFourDefendersAPlaceGreenAndRedAWoundedBarAndAPeaInFlight) {
    using Quality = Config::Inventory::Item::ItemQuality;
    const char* species[] = {"PeaShooter", "FrostPeaShooter", "Watermelon", "GustMushroom"};
    for (int lane = 0; lane < 4; ++lane) ASSERT_TRUE(At(lane + 1, 3).TryPlant(Item(species[lane]).get(), Quality::Common));
    // The player camera's binding comes with the cameras' row; the bars turn to the main camera here.
    for (int lane = 1; lane <= 4; ++lane) At(lane, 3).CurrentPlant()->Construct(Engine::Camera::Main());
    At(1, 3).CurrentPlant()->ApplyDamage(8.0f);
    auto pea = Item("PeaShooter");
    At(0, 2).OnHoverEnter(Looker(pea.get()));
    At(0, 4).OnHoverEnter(Looker(nullptr));
    auto& pool = scene_->Container()->Resolve<Runtime::Plants::Attack::PeaProjectilePool>();
    auto* shot = pool.Spawn(host_->Templates().Find(Content::PeaTemplateName), {0.6f, 1.35f, 0.0f},
                            glm::quat(1, 0, 0, 0));
    ASSERT_NE(shot, nullptr);
    shot->Init({0, 0, 1}, 2.0f, 1.0f, 12.0f, Engine::Layers::GetMask({"Enemy"}), nullptr);
    for (int i = 0; i < 3; ++i) host_->Step(1.0f / 60.0f);
    ASSERT_TRUE(shot->IsLaunched());
    // The player starts indoors; look at the field from its house end instead.
    Engine::Camera::Main()->GetTransform().SetPositionAndRotation({0, 1.7f, -2.5f},
                                                                  Engine::Math::Euler({8.0f, 0, 0}));
    const auto pixels = Take("defenders");

    const auto world = [&](int lane, const glm::vec3& offset) { return At(lane, 3).GetTransform().Position() + offset; };
    // Each defender shows its own colour in its cell.
    const glm::vec3 peaHead = Around(pixels, world(1, {0, 1.0f, 0}));
    EXPECT_GT(peaHead.g, peaHead.r + 0.15f) << "pea shooter";
    EXPECT_GT(peaHead.g, peaHead.b + 0.15f) << "pea shooter";
    const glm::vec3 frostHead = Around(pixels, world(2, {0, 1.0f, 0}));
    EXPECT_GT(frostHead.b, frostHead.r + 0.15f) << "frost pea shooter";
    const glm::vec3 melonLeaves = Around(pixels, world(3, {0.3f, 0.08f, 0.3f}), 1);
    EXPECT_GT(melonLeaves.g, melonLeaves.r) << "watermelon";
    const glm::vec3 cap = Around(pixels, world(4, {0, 0.8f, 0}));
    EXPECT_GT(cap.b, cap.g + 0.1f) << "mushroom";
    EXPECT_GT(cap.r, cap.g) << "mushroom";

    // Green where the selected plant may go; red with nothing plantable selected.
    const glm::vec3 green = Around(pixels, At(0, 2).GetTransform().Position() + glm::vec3(0, 0.08f, 0));
    EXPECT_GT(green.g, green.r + 0.25f);
    const glm::vec3 red = Around(pixels, At(0, 4).GetTransform().Position() + glm::vec3(0, 0.08f, 0));
    EXPECT_GT(red.r, red.g + 0.25f);

    // The wounded pea shooter's bar shows; the unhurt frost pea shooter has none.
    const glm::vec3 bar = Around(pixels, world(1, {-0.2f, 2.35f, 0}), 1);
    const glm::vec3 noBar = Around(pixels, world(2, {-0.2f, 2.35f, 0}), 1);
    EXPECT_GT(glm::length(bar - noBar), 0.2f);
    EXPECT_GT(bar.g, bar.b + 0.2f);

    // The pea in the air, bright green.
    const glm::vec3 flying = Around(pixels, shot->GetTransform().Position(), 1);
    EXPECT_GT(flying.g, 0.55f);
    EXPECT_GT(flying.g, flying.r + 0.2f);
}

} // namespace
