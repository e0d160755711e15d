#pragma once
#include "Infrastructure/Services/Save/ISaveParticipant.h"
