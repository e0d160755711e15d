#pragma once
#include "Infrastructure/Services/Save/ISaveRequestService.h"
