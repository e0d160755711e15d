/*
 * Sets up a scene with a player, an inventory and a constructed workbench, and replaces the
 * surrounding services with small recorders. SetUp loads the scene, unlocks access and calls
 * Build, which makes the service and then the workbench that uses it. Tests fill slots with Stock
 * or Put, act through Start and Collect, move time with the clock, and then read the recorders and
 * the change counter. Those objects are handed to the workbench by raw pointer, so the fixture
 * owns them and their order of declaration matters.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BreedingFixtures.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/GameSignals/SeedBreedingCollectedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCompletedSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/GameSignals/SeedSpeciesDiscoveredSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/SeedBreeding/ISeedBreedingInteractionPresenter.h"
#include "Runtime/SeedBreeding/UniformSeedBreedingRandomValueProvider.h"
#include "Runtime/SeedBreeding/SeedBreedingAccessPolicy.h"
#include "Runtime/SeedBreeding/SeedBreedingQualityService.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Support/ScriptedRandom.h"

namespace BreedingFixtures {

using TestSupport::ScriptedRandom;

// Only checkpoints are counted. The other two kinds of request do nothing here, so a test cannot
// tell from this class whether one was made.
class CountingSaveRequests final : public Infrastructure::Services::Save::ISaveRequestService {
public:
    int Checkpoints = 0;
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind>& Requested() override { return requested_; }
    void RequestSave() override {}
    void RequestCheckpoint() override { ++Checkpoints; }
    void RequestImmediate() override {}

private:
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind> requested_;
};

// Messages pile up in order of arrival, but only the duration of the latest one is kept.
class RecordingNotifications final : public Runtime::UI::Common::IGameplayNotificationService {
public:
    void Show(const std::string& message, float durationSeconds) override {
        messages.push_back(message);
        lastDuration = durationSeconds;
    }
    std::vector<std::string> messages;
    float lastDuration = 0.0f;
};

// Stores the address of the workbench without owning it, so a test can check that the very same
// object was shown.
class RecordingPresenter final : public Runtime::SeedBreeding::ISeedBreedingInteractionPresenter {
public:
    void Show(Runtime::SeedBreeding::SeedBreedingWorkbench& workbench) override { shown.push_back(&workbench); }
    std::vector<Runtime::SeedBreeding::SeedBreedingWorkbench*> shown;
};

// Keeps errors and drops other levels. The text is copied into a string because a string_view does
// not own its characters and may not be used after the call.
class RecordingLog final : public Engine::ILogSink {
public:
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    }
    std::vector<std::string> errors;
};

// A live scene with a 240-second game day advanced by hand, a player inventory, and a
// catalogue of pea seed + frost culture -> frost seed (4 game hours), with the pea seed
// known from the start. Breeding is open unless a test locks it.
class BreedingWorld : public ::testing::Test {
protected:
    using Workbench = Runtime::SeedBreeding::SeedBreedingWorkbench;
    using Failure = Runtime::SeedBreeding::SeedBreedingFailure;
    using Phase = Runtime::SeedBreeding::SeedBreedingProcessPhase;
    using ItemQuality = Config::Inventory::Item::ItemQuality;
    // Real seconds in one game day. A game hour is 240 / 24 = 10 seconds, so the recipe's 4 hours
    // take 40 seconds; the times in the tests rest on this.
    static constexpr float Day = 240.0f;

    // Members are initialised in the order they are declared, so the items have to stand above the
    // recipe and the catalogue that are built from them.
    ItemPtr peaSeed = MakeSeed("pea_shooter_seed");
    ItemPtr frostSeed = MakeSeed("frost_pea_shooter_seed");
    ItemPtr melonSeed = MakeSeed("watermelon_seed");
    ItemPtr culture = MakeMaterial("frost_gene_culture");
    ItemPtr otherCulture = MakeMaterial("sun_gene_culture");
    std::shared_ptr<Config::Inventory::Item::SeedBreedingEnhancerItemConfig> enhancer = MakeEnhancer("enhancer", 0.2f);
    // One cross gives two seeds, so a test can tell the recipe's amount from a default of one.
    std::shared_ptr<Config::SeedBreeding::SeedCrossRecipeConfig> frostRecipe =
        MakeRecipe("pea_frost", peaSeed, culture, frostSeed, 2);
    std::shared_ptr<Config::SeedBreeding::SeedBreedingCatalogConfig> catalog = MakeCatalog({frostRecipe}, {peaSeed});

    Infrastructure::Services::GameSignals::GameSignalBus bus;
    CountingSaveRequests requests;
    RecordingNotifications notifications;
    RecordingPresenter presenter;
    ScriptedRandom random;
    // Draws come from the scripted generator above, which must be declared first because this
    // object is built from it. A test decides a quality by pushing the next value.
    Runtime::SeedBreeding::UniformSeedBreedingRandomValueProvider values{random};
    Runtime::SeedBreeding::SeedBreedingAccessPolicy access;
    std::unique_ptr<Runtime::Environment::GameClock> clock =
        std::make_unique<Runtime::Environment::GameClock>(Day, true, 1.0f);
    std::unique_ptr<Runtime::SeedBreeding::SeedBreedingQualityService> qualities =
        std::make_unique<Runtime::SeedBreeding::SeedBreedingQualityService>(&values);
    // Stays empty until Build runs, because it depends on the catalogue as it is at that moment.
    std::unique_ptr<Runtime::SeedBreeding::SeedBreedingService> service;

    // Declared after the services, so it is destroyed before them even if the fixture ends without
    // a full TearDown.
    Engine::Host host;
    Engine::Scene* scene = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;
    Workbench* workbench = nullptr;
    // Number of Changed events since the last Build, or since a test last set it back to 0.
    int changed = 0;
    Engine::Subscription changedSubscription;

    // The scene has to be registered before it can be loaded, and the inventory has to exist
    // before Build passes it to the workbench.
    void SetUp() override {
        host.Scenes().Register("Breeding", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Breeding");
        scene = host.Scenes().ActiveScene();
        Engine::GameObject& player = scene->CreateGameObject("Player");
        inventory = &player.AddComponent<Runtime::Inventory::Inventory>();
        interactor = &player.AddComponent<Runtime::Player::Interactor>();
        interactor->inventory = inventory;
        access.SetUnlocked(true);
        Build();
    }
    // The scene ends before the fixture's services.
    void TearDown() override {
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
    }

    // A fresh service over the current catalogue and a workbench on it.
    Workbench& Build() {
        // The service comes first because Construct takes its address. It starts without the
        // discoveries made through an earlier service, which is what a test of loading needs.
        service = std::make_unique<Runtime::SeedBreeding::SeedBreedingService>(catalog.get());
        workbench = &scene->CreateGameObject("Workbench").AddComponent<Workbench>();
        workbench->Construct(inventory, service.get(), clock.get(), &requests, &presenter, &bus, &access,
                             &notifications, qualities.get());
        // Counting starts after Construct, so events raised while wiring are left out and a test
        // begins at 0.
        changed = 0;
        changedSubscription = workbench->Changed.Add([this] { ++changed; });
        return *workbench;
    }

    // Writes the slot directly instead of looking for room, so the test decides where an item
    // lies. The item is passed as a raw pointer and has to be kept alive by the caller.
    void Put(int slot, const InventoryItemConfig* item, int amount = 1, ItemQuality quality = ItemQuality::Common) {
        inventory->RestoreSlot(slot, item, amount, quality);
    }
    // Gives 0 when the slot cannot be read, so callers may compare amounts without first asking
    // whether the slot is filled.
    int Amount(int slot) const {
        Runtime::Inventory::InventorySlot content;
        return inventory->TryGetSlot(slot, content) ? content.Stack().Amount() : 0;
    }
    // Pea seeds in slot 0, cultures in 1, enhancers in 2, another culture in 3.
    void Stock() {
        Put(0, peaSeed.get(), 5);
        Put(1, culture.get(), 5);
        Put(2, enhancer.get(), 5);
        Put(3, otherCulture.get(), 5);
    }
    // Works on the selected slot and returns the reason instead of the bool, with None standing
    // for success. An enhancer slot of -1 means that no enhancer is used.
    Failure Start(int base, int material, int enhancerSlot = -1) {
        Failure failure = Failure::None;
        workbench->TryStart(base, material, enhancerSlot, failure);
        return failure;
    }
    Failure Collect() {
        Failure failure = Failure::None;
        workbench->TryCollect(failure);
        return failure;
    }

    // Sees only the signals published after it is made, so where a test declares it decides what
    // is counted. The handler captures this, so a recorder must stay where it was built. The list
    // is declared before the subscription and is destroyed after it, so the handler does not
    // outlive the list it writes to.
    template <class Signal> struct Recorder {
        Recorder(Infrastructure::Services::GameSignals::IGameSignalBus& signals)
            : subscription(signals.Subscribe<Signal>([this](const Signal& s) { seen.push_back(s); })) {}
        std::vector<Signal> seen;
        Engine::Subscription subscription;
    };
};

} // namespace BreedingFixtures
