// What the merchant window's list costs: a rebuild in sell mode over a full catalogue, and
// a sale that empties five slots, which rebuilds the list once per slot event. Each
// rebuild should stay under 1 ms (read per_rebuild in the output).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/Runtime/UI/MerchantWindowRig.h"
#include "Engine/Core/Log.h"

namespace {

using namespace ShopFixtures;
constexpr int Cards = 12;
constexpr int SoldSlots = 5;

struct FullCatalogue {
    std::vector<std::shared_ptr<Config::Shop::MerchantProductConfig>> products;
    std::unique_ptr<MerchantWindowRig::Rig> rig;

    FullCatalogue() {
        std::vector<Config::Shop::MerchantAssortmentRule> rules;
        for (int i = 0; i < Cards; ++i) {
            auto product = MakeProduct(MakeItem("item" + std::to_string(i), 10), 100 + i, 50 + i);
            products.push_back(product);
            rules.push_back(MakeRule(product));
        }
        rig = std::make_unique<MerchantWindowRig::Rig>(MakeCatalog(std::move(rules)), Cards);
        rig->world.shop->RestockForDay(1);
        rig->Open();
    }
    Runtime::UI::Windows::MerchantShopWindow& Window() { return *rig->window; }
    Runtime::Inventory::Inventory& Player() { return rig->world.player; }
    // Every product held, so the sell list is the whole catalogue.
    void HoldEveryProduct() {
        Player().Clear();
        for (const auto& product : products) Player().TryAdd(product->ItemPtr(), 3);
    }
};

void SellModeRebuildOfTheFullCatalogue(benchmark::State& state) {
    FullCatalogue shop;
    shop.HoldEveryProduct();
    bool sell = true;
    for (auto _ : state) {
        shop.Window().SetMode(sell);  // one rebuild per switch
        sell = !sell;
    }
    state.counters["per_rebuild"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SellModeRebuildOfTheFullCatalogue)->Unit(benchmark::kMicrosecond);

void SaleThatEmptiesFiveSlots(benchmark::State& state) {
    FullCatalogue shop;
    const auto* sold = shop.products.front().get();
    // The list rebuilds on each slot event and on the shop's change, then once more at the end.
    long long rebuilds = 0;
    const auto slots = shop.Player().OnSlotChanged.Add([&](int, const Runtime::Inventory::InventorySlot&) { ++rebuilds; });
    const auto changes = shop.rig->world.shop->Changed.Add([&] { ++rebuilds; });
    long long emptied = 0, timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shop.Player().Clear();
        for (std::size_t i = 1; i < shop.products.size(); ++i) shop.Player().TryAdd(shop.products[i]->ItemPtr(), 3);
        const int first = static_cast<int>(shop.products.size()) - 1;
        for (int i = 0; i < SoldSlots; ++i) shop.Player().RestoreSlot(first + i, sold->ItemPtr(), 10);
        shop.Window().SetMode(true);
        shop.Window().Select(sold);
        for (int i = 1; i < SoldSlots * 10; ++i) shop.Window().ChangeQuantity(1);
        const long long before = rebuilds;
        state.ResumeTiming();
        shop.Window().ExecuteTransaction();
        state.PauseTiming();
        emptied += SoldSlots;
        timed += rebuilds - before + 1;
        state.ResumeTiming();
    }
    state.counters["slots_emptied"] = benchmark::Counter(static_cast<double>(emptied), benchmark::Counter::kAvgIterations);
    state.counters["rebuilds"] = benchmark::Counter(static_cast<double>(timed), benchmark::Counter::kAvgIterations);
    state.counters["per_rebuild"] =
        benchmark::Counter(static_cast<double>(timed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SaleThatEmptiesFiveSlots)->Unit(benchmark::kMicrosecond);

} // namespace
