/*
 * Turns a throwing tier lookup into a null result, with one process-wide flag limiting the log
 * output.
 */
#include "Runtime/UI/Inventory/ItemQualityDisplay.h"

#include <exception>
#include <string>

#include "Engine/Core/Log.h"
#include "Runtime/Inventory/ItemQualityService.h"

namespace Runtime::UI::Inventory {

namespace {
bool logged = false;
}

const Config::Inventory::Item::ItemQualityTierConfig*
ItemQualityDisplay::TryGetTier(const ::Runtime::Inventory::ItemQualityService* qualities,
                               Config::Inventory::Item::ItemQuality quality) {
    if (!qualities) return nullptr;
    try {
        return &qualities->GetTier(quality);
    } catch (const std::exception& error) {
        // The flag is shared by all qualities: once one failure is logged, a different missing
        // quality also returns null without a line, until ResetLogged.
        if (!logged) {
            logged = true;
            Engine::Log::Error("[ItemQualityDisplay] No quality tier for quality " +
                               std::to_string(static_cast<int>(quality)) + ": " + error.what());
        }
        return nullptr;
    }
}

void ItemQualityDisplay::ResetLogged() { logged = false; }

} // namespace Runtime::UI::Inventory
