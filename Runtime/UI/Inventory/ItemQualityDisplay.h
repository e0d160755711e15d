#pragma once
#include "Config/Inventory/Item/ItemQuality.h"
#include "Config/Inventory/Item/ItemQualityTierConfig.h"

namespace Runtime::Inventory {
class ItemQualityService;
}

namespace Runtime::UI::Inventory {

// The quality tier for a label or a frame, from UI event handlers that must not throw:
// null without a service or for a quality the balance asset has no tier for. That
// configuration error is logged once per run.
class ItemQualityDisplay {
public:
    static const Config::Inventory::Item::ItemQualityTierConfig*
    TryGetTier(const ::Runtime::Inventory::ItemQualityService* qualities, Config::Inventory::Item::ItemQuality quality);
    // Lets the next missing tier be logged again (a fresh run).
    static void ResetLogged();
};

} // namespace Runtime::UI::Inventory
