#pragma once
#include "Infrastructure/Services/Save/SaveCoordinatorBindings.h"
