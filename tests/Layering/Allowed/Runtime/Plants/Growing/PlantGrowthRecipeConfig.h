#pragma once
#include "Runtime/Environment/GameDuration.h"
