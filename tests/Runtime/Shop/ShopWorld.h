/*
 * Wires a complete shop service to its collaborators and turns what they raise into lines of text.
 * The constructor loads a scene to obtain the chest, subscribes to saves and signals, builds the
 * shop and then listens to the shop itself. A test acts on the public members, then drains the
 * journal with Take() and compares both the content and the order of the lines.
 */
#pragma once
// A shop over a real chest in a headless scene, a plain player inventory and a calendar
// the test sets; every change, signal and save request goes into one journal.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/GameSignals/MerchantDeliveryCompletedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantTradePolicy.h"
#include "Runtime/Shop/WalletService.h"
#include "ShopFixtures.h"

namespace ShopFixtures {

// Nothing here moves by itself: a test makes time pass by writing to day and hour. The cycle
// length and time scale are fixed.
struct FakeCalendar final : Runtime::Enemy::Spawning::IWaveGameCalendar {
    int day = 1;
    float hour = 8.0f;
    int DayIndex() const override { return day; }
    float Hour() const override { return hour; }
    float CycleDurationSeconds() const override { return 240.0f; }
    float TimeScale() const override { return 1.0f; }
};

class ShopWorld {
public:
    // The scene has to be loaded before the shop is built, because its builder is what fills
    // chest. The shop receives that pointer by value, so building it earlier would hand it null.
    explicit ShopWorld(std::shared_ptr<Config::Shop::MerchantCatalogConfig> catalogAsset) : catalog(std::move(catalogAsset)) {
        host.Scenes().Register("Shop", [this](Engine::Scene& scene) {
            auto& object = scene.CreateGameObject("DeliveryChest");
            chestInventory = &object.AddComponent<Runtime::Inventory::Inventory>();
            chestInventory->ConfigureSlots(18);
            chest = &object.AddComponent<Runtime::Shop::MerchantDeliveryChest>();
        });
        host.Scenes().LoadScene("Shop");
        subscriptions.push_back(saves.Requested().Add([this](auto) { journal.push_back("checkpoint"); }));
        // Lines read as item id, amount and total price, so three units of "seed" for 300 in all
        // give "bought seed 3 300". Sales use the same layout.
        subscriptions.push_back(signals.Subscribe<Runtime::GameSignals::MerchantItemBoughtSignal>(
            [this](const auto& s) { journal.push_back("bought " + s.Item->Id + " " + std::to_string(s.Amount) + " " + std::to_string(s.TotalPrice)); }));
        subscriptions.push_back(signals.Subscribe<Runtime::GameSignals::MerchantItemSoldSignal>(
            [this](const auto& s) { journal.push_back("sold " + s.Item->Id + " " + std::to_string(s.Amount) + " " + std::to_string(s.TotalPrice)); }));
        // The number after "items" is the count of delivered stacks, not of single units.
        subscriptions.push_back(signals.Subscribe<Runtime::GameSignals::MerchantDeliveryCompletedSignal>(
            [this](const auto& s) { journal.push_back("delivered day " + std::to_string(s.DayIndex) + " items " + std::to_string(s.DeliveredStacks)); }));
        shop = std::make_unique<Runtime::Shop::MerchantShopService>(catalog.get(), &player, &wallet, &signals, &policy,
                                                                     &saves, &roller, &calendar, &schedule, chest, &random);
        // This can only be hooked up once the shop exists, so a change raised inside its
        // constructor is not journaled, whereas signals and save requests from there would be.
        subscriptions.push_back(shop->Changed.Add([this] { journal.push_back("changed"); }));
    }

    // Returns the lines since the previous call, so a test can check one step at a time. A
    // moved-from vector has an unspecified content, hence the explicit clear.
    std::vector<std::string> Take() {
        auto lines = std::move(journal);
        journal.clear();
        return lines;
    }

    // The order of the members matters, since they are destroyed in reverse: subscriptions go
    // first, then the journal their callbacks write to, then the shop, and only after it the
    // services it was given by raw pointer.
    std::shared_ptr<Config::Shop::MerchantCatalogConfig> catalog;
    Engine::Host host;
    // Both pointers refer to components owned by the scene object, so they are usable only while
    // the "Shop" scene stays loaded.
    Runtime::Inventory::Inventory* chestInventory = nullptr;
    Runtime::Shop::MerchantDeliveryChest* chest = nullptr;
    Runtime::Inventory::Inventory player;
    Runtime::Shop::WalletService wallet;
    Infrastructure::Services::GameSignals::GameSignalBus signals;
    Runtime::Shop::MerchantTradePolicy policy;
    Infrastructure::Services::Save::SaveRequestService saves;
    ScriptedRandom random;
    // The value provider is built from random and the roller from the provider, so these three
    // must stay in this order.
    Runtime::Shop::UniformMerchantRandomValueProvider values{random};
    Runtime::Shop::MerchantAssortmentRoller roller{&values};
    FakeCalendar calendar;
    Config::Shop::MerchantScheduleConfig schedule;
    std::unique_ptr<Runtime::Shop::MerchantShopService> shop;
    std::vector<std::string> journal;
    std::vector<Engine::Subscription> subscriptions;
};

} // namespace ShopFixtures
