#pragma once
#include <optional>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"

namespace Config::Bioroot {

// How many process lines the bioroot window offers and what each one costs.
class BioRootEconomyConfig : public Engine::ConfigAsset {
public:
    static constexpr int UnavailablePrice = 2147483647;

    int MaximumProcessLines = 5;
    // The coin price of line i at index i; absent reads as no prices at all.
    std::optional<std::vector<int>> ProcessUnlockPrices = std::vector<int>{0, 500, 1200, 2500, 5000};

    // 0 below index 1; UnavailablePrice past the list (or without one); negatives as 0.
    int GetUnlockPrice(int processLineIndex) const;

    // At least one line; the price list made and lengthened (never shortened) to the line
    // count with 0 for the new entries; the first price 0 and negatives 0.
    void OnValidate();
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Bioroot
