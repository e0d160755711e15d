#pragma once
#include "Engine/Routines/Routine.h"
