#pragma once
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
