#pragma once
#include "Runtime/Shop/MerchantDeliveryChest.h"
