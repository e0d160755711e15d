/*
 * Holds the merchant's timetable and decides when an order's delivery is due. An order gets its
 * day from GetNextDeliveryDay, and IsDeliveryDue compares that day with the current time. Load
 * clamps the values it reads, so the comparison works with a finite hour.
 */
#include "Config/Shop/MerchantScheduleConfig.h"

#include <algorithm>
#include <cmath>

#include "Engine/Resources/JsonFields.h"

namespace Config::Shop {

// The hour plays no part: an order placed at 1:00 on day 3 comes on day 4, not at the delivery
// hour of day 3.
int MerchantScheduleConfig::GetNextDeliveryDay(int dayIndex, float /*hour*/) const { return dayIndex + 1; }

bool MerchantScheduleConfig::IsDeliveryDue(int scheduledDay, int currentDay, float currentHour) const {
    // Days start at 1, so a lower value is never due. With the default hour, an order for day 4 is
    // due from 5:00 that day and at any hour of day 5.
    if (scheduledDay < 1) return false;
    if (currentDay > scheduledDay) return true;
    return currentDay == scheduledDay && currentHour >= DeliveryHour;
}

void MerchantScheduleConfig::OnValidate() {
    // Applied before each clamp, since std::clamp and std::max do not reliably remove a NaN.
    const auto finiteOr = [](float value, float fallback) { return std::isfinite(value) ? value : fallback; };
    FirstShopDay = std::max(1, FirstShopDay);
    DeliveryHour = std::clamp(finiteOr(DeliveryHour, 5.0f), 0.0f, 23.9f);
    ArrivalDuration = std::max(0.0f, finiteOr(ArrivalDuration, 2.0f));
    UnloadingDuration = std::max(0.0f, finiteOr(UnloadingDuration, 2.0f));
    DepartureDuration = std::max(0.0f, finiteOr(DepartureDuration, 2.0f));
    for (int axis = 0; axis < 3; ++axis) HiddenLocalOffset[axis] = finiteOr(HiddenLocalOffset[axis], 0.0f);
}

void MerchantScheduleConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    FirstShopDay = Engine::ReadInt(data, "FirstShopDay", FirstShopDay, context);
    DeliveryHour = Engine::ReadFloat(data, "DeliveryHour", DeliveryHour, context);
    ArrivalDuration = Engine::ReadFloat(data, "ArrivalDuration", ArrivalDuration, context);
    UnloadingDuration = Engine::ReadFloat(data, "UnloadingDuration", UnloadingDuration, context);
    DepartureDuration = Engine::ReadFloat(data, "DepartureDuration", DepartureDuration, context);
    HiddenLocalOffset = Engine::ReadVec3(data, "HiddenLocalOffset", HiddenLocalOffset, context);
    OnValidate();
}

} // namespace Config::Shop
