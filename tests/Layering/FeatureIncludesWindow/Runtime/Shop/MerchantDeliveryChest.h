#pragma once
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
