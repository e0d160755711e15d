#pragma once
#include "Infrastructure/Services/Save/DoorSaveParticipant.h"
