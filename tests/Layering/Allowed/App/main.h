#pragma once
#include "Engine/Backends/SDL/SdlPlatform.h"
