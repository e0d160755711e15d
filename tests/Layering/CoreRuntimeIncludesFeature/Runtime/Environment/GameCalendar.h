#pragma once
#include "Runtime/Enemy/Spawning/WaveDirector.h"
