#pragma once
#include "Infrastructure/Services/Save/SaveGameController.h"
