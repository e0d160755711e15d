#pragma once
#include <glm/vec3.hpp>

#include "Engine/Resources/ConfigAsset.h"

namespace Config::Shop {

// When the shop opens, the hour of the morning delivery and the truck's timings.
class MerchantScheduleConfig : public Engine::ConfigAsset {
public:
    int FirstShopDay = 1;
    // Game hours; an order is due on its day from this hour on.
    float DeliveryHour = 5.0f;
    // Seconds of scaled frame time: drive in, wait at the chest, drive out.
    float ArrivalDuration = 2.0f;
    float UnloadingDuration = 2.0f;
    float DepartureDuration = 2.0f;
    // Where the truck appears, from its parked local position; it leaves to the opposite side.
    glm::vec3 HiddenLocalOffset{-18.0f, 0.0f, 0.0f};

    bool IsShopAvailable(int dayIndex) const { return dayIndex >= FirstShopDay; }
    int GetNextDeliveryDay(int dayIndex, float hour) const;
    bool IsDeliveryDue(int scheduledDay, int currentDay, float currentHour) const;

    // The load's clamps: day at least 1, hour 0..23.9, durations at least 0 (non-finite
    // numbers take the defaults).
    void OnValidate();
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Shop
