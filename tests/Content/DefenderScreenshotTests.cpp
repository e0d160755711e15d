// Renders the garden field under a private Xvfb with the four defenders planted, a green
// and a red place under the look, a wounded plant's bar and a pea in flight.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/Templates/Defenders.h"
#include "Engine/DI/Container.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Player/Interactor.h"
#include "Support/GameplayScreen.h"

namespace {

using Runtime::Interactable::Target::PlantPlace::PlantPlace;

class DefenderScreenshots : public TestSupport::GameplayScreenTest<640, 360> {
protected:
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
    const Picture pixels = Shoot("defenders");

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
    EXPECT_GT(glm::length(bar - noBar), 0.15f);
    EXPECT_GT(bar.g, bar.b + 0.2f);

    // The pea in the air, bright green (a few pixels across, drawn with few facets).
    const glm::vec3 flying = Around(pixels, shot->GetTransform().Position(), 1);
    EXPECT_GT(flying.g, 0.45f);
    EXPECT_GT(flying.g, flying.r + 0.2f);
}

} // namespace
