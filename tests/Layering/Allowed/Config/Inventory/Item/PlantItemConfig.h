#pragma once
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
