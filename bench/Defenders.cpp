// The garden field in battle: 45 defenders (pea shooters, frost pea shooters,
// watermelons, gust mushrooms) against 40 zombies walking their lanes, with peas and
// shells in flight. One iteration is one frame of the whole scene. The budget is a
// median of at most 0.25 ms a frame and no heap allocation per frame after warm-up,
// counted by the global allocation hook below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/Templates/Defenders.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Enemy/Core/PlantFieldService.h"
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacementPolicy.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/Plants/Attack/PooledWatermelonImpact.h"
#include "Runtime/Plants/Attack/WatermelonProjectile.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/MushroomGustPower.h"
#include "Runtime/Plants/Power/PeaShootPower.h"
#include "Runtime/Plants/Power/WatermelonLobPower.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"
#include "bench/Support/AllocationCounter.h"
#include "bench/Support/Shots.h"

using BenchSupport::allocations;
using BenchSupport::counting;

namespace {

using PlantPlace = Runtime::Interactable::Target::PlantPlace::PlantPlace;
// The length of one frame, also used to turn frame counts into seconds of play for the counters.
constexpr float Dt = 1.0f / 60.0f;

// `emplace` has to come before the loop, as `push_back` goes through `Tiers` and needs a list to
// be there. The tiers differ only in quality; the other values stay at their defaults.
std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig> Balance() {
    using namespace Config::Inventory::Item;
    auto config = std::make_shared<ItemQualityBalanceConfig>();
    config->SetName("Items/BenchQualities");
    config->Tiers.emplace();
    for (ItemQuality quality : {ItemQuality::Common, ItemQuality::Rare, ItemQuality::Epic}) {
        ItemQualityTierConfig tier;
        tier.Quality = quality;
        tier.DisplayName = "tier";
        config->Tiers->push_back(tier);
    }
    return config;
}

// One material is shared by the bodies of all forty zombies.
std::shared_ptr<Engine::Material> Skin() {
    auto skin = Engine::Material::Create("Bench Zombie Skin");
    skin->SetColor("_BaseColor", {0.45f, 0.62f, 0.38f, 1.0f});
    return skin;
}

// Owns the whole battlefield. The constructor builds it in dependency order, `Frame` advances it
// and sends finished zombies back, and `Shots` reads the total fired so far. The plants, zombies
// and lane points are raw pointers into the scene, valid as long as `host_` keeps it loaded.
class Battle {
public:
    Battle() {
        // Peas meet zombies through the physics world, as in the game.
        Engine::Physics::Install(host_, Engine::Bullet::CreatePhysicsServer());
        Engine::Layers::ResetToDefaults();
        // The config types are registered before the resources are created over this registry, so
        // that the plant items loaded below have a type to load as.
        Config::Inventory::RegisterInventoryConfigTypes(registry_);
        // The template lookup is a callback that asks the host at the time of a load, which is why
        // the resources can be created before the defender templates are registered.
        resources_ = std::make_unique<Engine::ContentResources>(
            fileSystem_, Engine::ContentResources::DefaultRoot(), registry_,
            [this](const std::string& name) { return host_.Templates().Find(name); });
        // The sprites are generated before anything is loaded, so the resolver set next finds them
        // by name.
        Content::UiArt::GenerateUiArt(sprites_);
        resources_->SetSpriteResolver([this](const std::string& name) { return sprites_.Find(name); });
        Content::RegisterDefenderTemplates(host_.Templates(), *resources_);
        host_.Scenes().Register("Battle", [](Engine::Scene&) {});
        host_.Scenes().LoadScene("Battle");
        scene_ = host_.Scenes().ActiveScene();
        // The container is in place and bound before the first plant place is made, because
        // `Place` injects from it.
        scene_->SetContainer(std::make_unique<Engine::DI::Container>(scene_));
        Bind(*scene_->Container());

        // The box is 1 high and centred at -0.5, which puts its top at height 0, where the places
        // and zombies stand.
        Engine::GameObject& ground = scene_->CreateGameObject("Ground");
        ground.AddComponent<Engine::BoxCollider>(glm::vec3(60, 1, 60), glm::vec3(0, -0.5f, 0));

        // `PeaShooter` is listed twice, so pea shooters take 18 of the 45 places and the other
        // species 9 each. The index shifts by one from lane to lane: lane 1, column 3 gives 4, the
        // second `PeaShooter`.
        const char* species[] = {"PeaShooter", "FrostPeaShooter", "Watermelon", "GustMushroom", "PeaShooter"};
        for (int lane = 0; lane < 5; ++lane) {
            for (int column = 0; column < 9; ++column) {
                PlantPlace& place = Place(lane, column);
                const auto item = resources_->Load<Config::Inventory::Item::PlantItemConfig>(
                    std::string("Items/Plants/") + species[(lane + column) % 5]);
                // The result of planting is not looked at here. `CurrentPlant` may then be null,
                // and the loops over `plants_` test for it.
                place.TryPlant(item.get(), Config::Inventory::Item::ItemQuality::Common);
                plants_.push_back(place.CurrentPlant());
            }
        }
        // The zombies stand in eight rows of five, from z 17 to 27.5. Zombie 12, for example, goes
        // to lane 2, row 2, at z 17 + 3 = 20.
        for (int i = 0; i < 40; ++i) Zombie(i % 5, 17.0f + 1.5f * static_cast<float>(i / 5));
        // Comes after the planting, because the projectile templates to prime are read from the
        // plants' powers.
        PrimePools();
    }

    void Frame() {
        host_.Step(Dt);
        // Zombies that reached the house walk their lane again from its far end.
        for (auto* zombie : zombies_) {
            // The lane's last point lies at -5, so a zombie is taken back at -1 while it is still
            // walking and never comes to the end of its path. At speed 1 a lap from 30 to -1 takes
            // about 31 seconds. The path is set again because the walk starts over.
            if (zombie->GetTransform().Position().z < -1.0f) {
                const glm::vec3 at = zombie->GetTransform().Position();
                zombie->GetTransform().SetPosition({at.x, at.y, 30.0f});
                zombie->SetPath(path_[static_cast<std::size_t>(zombie->LaneIndex)]);
            }
        }
    }

    // Shots so far: peas fired, shells lobbed, gusts blown.
    long long Shots() const {
        // The sum runs from the start of the battle, warm-up included, so a caller that wants a
        // span subtracts two readings.
        long long shots = 0;
        for (auto* plant : plants_) {
            if (plant != nullptr) shots += BenchSupport::ShotsOf(*plant);
        }
        return shots;
    }

private:
    // The pools grow whenever the battle reaches a new peak of shots in the air, which can
    // come after many minutes of play; filled to their caps up front, they never grow.
    void PrimePools() {
        using namespace Runtime::Plants;
        // Both pools are bound as singles, so the instances filled here are the ones the plants
        // shoot from.
        auto& peas = scene_->Container()->Resolve<Attack::PeaProjectilePool>();
        auto& shells = scene_->Container()->Resolve<Attack::WatermelonProjectilePool>();
        // Sets, because many plants share a template and each distinct one should be primed once.
        std::set<const Engine::Template*> peaTemplates, shellTemplates;
        for (auto* plant : plants_) {
            if (plant == nullptr) continue;
            if (auto* p = plant->GetComponent<Power::PeaShootPower>()) peaTemplates.insert(p->ProjectileTemplate);
            if (auto* w = plant->GetComponent<Power::WatermelonLobPower>()) shellTemplates.insert(w->ProjectileTemplate);
        }
        // Far below the ground, so the primed shots touch neither zombies nor places.
        const glm::vec3 away(0.0f, -50.0f, 0.0f);
        for (const auto* shot : peaTemplates) {
            // All the peas are spawned before the first is released. Releasing each at once would
            // let the next `Spawn` take the same pea back, and the pool would end up with one
            // instead of its cap.
            std::vector<Attack::PeaProjectile*> spawned;
            for (int i = 0; i < Attack::PeaProjectilePool::MaximumCachedPerTemplate; ++i)
                spawned.push_back(peas.Spawn(shot, away, glm::quat(1, 0, 0, 0)));
            for (auto* pea : spawned) peas.Release(shot, pea);
        }
        // Works as for the peas, with an impact effect primed beside each shell. An impact is
        // released together with its template, a shell on its own.
        for (const auto* shot : shellTemplates) {
            std::vector<Attack::WatermelonProjectile*> spawned;
            std::vector<Attack::PooledWatermelonImpact*> impacts;
            for (int i = 0; i < Attack::WatermelonProjectilePool::MaximumCachedPerTemplate; ++i) {
                spawned.push_back(shells.Spawn(shot, away, glm::quat(1, 0, 0, 0)));
                impacts.push_back(shells.PlayImpact(shot, away));
            }
            for (auto* shell : spawned) shells.Release(shell);
            for (auto* impact : impacts) shells.Release(impact, shot);
        }
    }

    void Bind(Engine::DI::Container& c) {
        using namespace Runtime;
        c.Bind<Infrastructure::Services::GameSignals::IGameSignalBus>()
            .To<Infrastructure::Services::GameSignals::GameSignalBus>()
            .AsSingle();
        c.Bind<Infrastructure::Services::Save::ISaveRequestService>()
            .To<Infrastructure::Services::Save::SaveRequestService>()
            .AsSingle();
        c.Bind<Inventory::ItemQualityService>().AsSingle().WithArguments(
            static_cast<const Config::Inventory::Item::ItemQualityBalanceConfig*>(balance_.get()));
        // The card lives outside the scene here: bound by its contract, it is not injected.
        c.Bind<UI::PlantInspection::IPlantInspectionService>().FromInstance(
            std::static_pointer_cast<UI::PlantInspection::IPlantInspectionService>(inspection_));
        // The factory is given this same container, so objects it creates get their dependencies
        // from the bindings here.
        c.Bind<Factory::ISceneObjectFactory>().To<Factory::InjectingSceneObjectFactory>().AsSingle().WithArguments(&c);
        // Two contracts lead to one pool: `PrimePools` asks for the class, and a request for the
        // interface must reach the same peas.
        c.Bind<Plants::Attack::PeaProjectilePool, Plants::Attack::IPeaProjectilePool>()
            .To<Plants::Attack::PeaProjectilePool>()
            .AsSingle();
        c.Bind<Plants::Attack::WatermelonProjectilePool>().AsSingle();
        c.Bind<Enemy::Core::IPlantFieldService>().FromInstance(field_);
        c.Bind<Interactable::Target::PlantPlace::IPlantPlacementPolicy>()
            .To<Interactable::Target::PlantPlace::PlantPlacementPolicy>()
            .AsSingle();
        // The same instance that `Zombie` adds to, so whatever resolves the service sees the forty
        // zombies.
        c.Bind<Enemy::Spawning::EnemiesService>().FromInstance(enemies_);
    }

    // Lanes are 2.5 apart in x and columns 1.8 apart in z: lane 2, column 4 lies at x 0, z 5.7.
    // `Zombie` uses the same formula for x, which lines the zombies up with the plants.
    PlantPlace& Place(int lane, int column) {
        Engine::GameObject& go = scene_->CreateGameObject("PlantPlace");
        // The object stays inactive until its indices, parent and dependencies are set, so that
        // nothing that runs on activation sees a half-built place.
        go.SetActive(false);
        go.GetTransform().SetPosition({-5.0f + 2.5f * static_cast<float>(lane), 0, -1.5f + 1.8f * static_cast<float>(column)});
        go.AddComponent<Engine::BoxCollider>(glm::vec3(2.0f, 0.06f, 1.5f));
        auto& place = go.AddComponent<PlantPlace>();
        place.SetLaneIndex(lane);
        place.SetColumnIndex(column);
        place.PlantParent = &go.CreateChild("PlantParent").GetTransform();
        scene_->Container()->InjectGameObject(go);
        go.SetActive(true);
        return place;
    }

    // Expects a lane from 0 to 4. The first zombie of a lane creates its path, and the later ones
    // share it.
    void Zombie(int lane, float z) {
        const float x = -5.0f + 2.5f * static_cast<float>(lane);
        if (path_.size() <= static_cast<std::size_t>(lane)) path_.resize(5);
        if (path_[static_cast<std::size_t>(lane)].empty()) {
            // Two points are enough for a straight lane: the far end, where `Frame` puts a zombie
            // back, and one behind the house end.
            for (float pz : {30.0f, -5.0f}) {
                Engine::Transform& point = scene_->CreateGameObject("Lane Point").GetTransform();
                point.SetPosition({x, 0, pz});
                path_[static_cast<std::size_t>(lane)].push_back(&point);
            }
        }
        Engine::GameObject& go = scene_->CreateGameObject("Zombie");
        go.SetLayer(Engine::Layers::NameToLayer("Enemy"));
        go.GetTransform().SetPosition({x, 0, z});
        go.AddComponent<Engine::CapsuleCollider>();
        // A coloured body, so the frost tint has a surface to tint and thaw.
        go.CreateChild("Body").AddComponent<Engine::MeshRenderer>().SetSharedMaterial(skin_);
        auto& zombie = go.AddComponent<Runtime::Enemy::Simple::SimpleEnemy>();
        // As the zombie templates have it; a shell would add one at its first lob.
        go.AddComponent<Runtime::Enemy::Simple::EnemyHeadTarget>();
        // Health far beyond what the shots can take off in a run keeps all forty zombies on the
        // field, so the load stays the same from the first frame to the last.
        zombie.MaxHealth = 1e9f;
        zombie.MoveSpeed = 1.0f;
        // Health and speed are set before the reset, so it starts from them; the lane and path
        // follow it, so it cannot clear them.
        zombie.ResetForSpawn();
        zombie.SetLaneIndex(lane);
        zombie.SetPath(path_[static_cast<std::size_t>(lane)]);
        enemies_->AddAlive(&zombie);
        zombies_.push_back(&zombie);
    }

    // Members are initialised from top to bottom before the constructor's body runs, so the
    // balance, the services and the skin already exist when `Bind` and `Zombie` use them.
    Engine::Host host_;
    Engine::AssetTypeRegistry registry_;
    Engine::LocalFileSystem fileSystem_;
    Engine::UI::SpriteRegistry sprites_;
    // Held by pointer because it can be created only inside the constructor's body, once the
    // config types are registered.
    std::unique_ptr<Engine::ContentResources> resources_;
    std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig> balance_ = Balance();
    std::shared_ptr<Runtime::UI::PlantInspection::PlantInspectionView> inspection_ =
        std::make_shared<Runtime::UI::PlantInspection::PlantInspectionView>();
    std::shared_ptr<Runtime::Enemy::Core::PlantFieldService> field_ =
        std::make_shared<Runtime::Enemy::Core::PlantFieldService>();
    std::shared_ptr<Runtime::Enemy::Spawning::EnemiesService> enemies_ =
        std::make_shared<Runtime::Enemy::Spawning::EnemiesService>();
    std::shared_ptr<Engine::Material> skin_ = Skin();
    Engine::Scene* scene_ = nullptr;
    // Indexed by lane, with the points in walking order.
    std::vector<std::vector<Engine::Transform*>> path_;
    std::vector<Runtime::Enemy::Simple::SimpleEnemy*> zombies_;
    std::vector<Runtime::Plants::Core::BasePlant*> plants_;
};

// A debugger stops here once the warm-up is over, then at `CountedAllocation`.
[[gnu::noinline]] void WarmedUp() { benchmark::ClobberMemory(); }

void BM_DefendersInBattle(benchmark::State& state) {
    Battle battle;
    // Warm-up: pools filled (see PrimePools), buffers grown, every power through its cycles,
    // zombies frosted and thawed. It lasts until five minutes of play (ten laps of the
    // zombies) pass without a heap allocation, at most an hour; the frames after it are the
    // same battle going on.
    allocations = 0;
    // Counting is on during the warm-up too, since its end is decided by the allocations seen.
    counting = true;
    int warmUp = 0;
    // At 60 frames a second the limits are 216,000 frames, an hour, and 18,000 quiet ones, five
    // minutes.
    for (int quiet = 0; warmUp < 60 * 3600 && quiet < 60 * 300; ++warmUp) {
        const long long before = allocations.load();
        battle.Frame();
        // One frame that allocates sets the quiet stretch back to zero, so the five minutes have
        // to be unbroken and the warm-up is at least that long.
        quiet = allocations.load() == before ? quiet + 1 : 0;
    }
    WarmedUp();
    const long long shotsBefore = battle.Shots();
    long long frames = 0;
    // Drops the warm-up's count, so that the figure below covers the timed frames alone.
    allocations = 0;
    for (auto _ : state) {
        battle.Frame();
        ++frames;
    }
    // Counting stops before the counters are filled, as storing them may allocate and would be
    // charged to the battle.
    counting = false;
    // An average, so rare allocations show as a fraction: 36 in 36,000 frames give 0.001.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load()) / static_cast<double>(frames));
    state.counters["warmup_s"] = benchmark::Counter(static_cast<double>(warmUp) * Dt);
    // The rate is per second of play, not of real time. It shows that the plants really were
    // shooting while the frames were timed.
    state.counters["shots_per_second"] =
        benchmark::Counter(static_cast<double>(battle.Shots() - shotsBefore) / (static_cast<double>(frames) * Dt));
}
// The fixed count is ten minutes of play at 60 frames a second, and it spares the trial runs that
// would otherwise search for one. Each of the five repetitions builds a new battle and warms it up
// again; only the aggregates, the median among them, are printed.
BENCHMARK(BM_DefendersInBattle)->Iterations(36000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
