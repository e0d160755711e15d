/*
 * Reads the bioroot line count and price list from JSON, repairs them and answers price lookups.
 * Load ends in OnValidate, so lookups after it work on a list that exists and has no negative
 * prices.
 */
#include "Config/Bioroot/BioRootEconomyConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Config::Bioroot {

// With the default list, index 2 costs 1200, while index 5 is past its five entries and gives
// UnavailablePrice.
int BioRootEconomyConfig::GetUnlockPrice(int processLineIndex) const {
    if (processLineIndex < 1) return 0;
    if (!ProcessUnlockPrices || processLineIndex >= static_cast<int>(ProcessUnlockPrices->size())) return UnavailablePrice;
    return std::max(0, (*ProcessUnlockPrices)[static_cast<std::size_t>(processLineIndex)]);
}

void BioRootEconomyConfig::OnValidate() {
    MaximumProcessLines = std::max(1, MaximumProcessLines);
    if (!ProcessUnlockPrices) ProcessUnlockPrices.emplace();
    std::vector<int>& prices = *ProcessUnlockPrices;
    if (static_cast<int>(prices.size()) < MaximumProcessLines) prices.resize(static_cast<std::size_t>(MaximumProcessLines), 0);
    // The line count is at least 1 by now, so the resize above guarantees a first element.
    prices[0] = 0;
    for (int& price : prices) price = std::max(0, price);
}

void BioRootEconomyConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    MaximumProcessLines = Engine::ReadInt(data, "MaximumProcessLines", MaximumProcessLines, context);
    if (const nlohmann::json* prices = Engine::ReadArray(data, "ProcessUnlockPrices", context)) {
        // Starts from an empty list, so the loaded prices replace the defaults and are not
        // appended to them.
        ProcessUnlockPrices.emplace();
        for (const nlohmann::json& entry : *prices) {
            if (!entry.is_number_integer()) context.Fail("ProcessUnlockPrices must hold whole numbers");
            ProcessUnlockPrices->push_back(entry.get<int>());
        }
    }
    OnValidate();
}

} // namespace Config::Bioroot
