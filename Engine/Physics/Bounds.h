#pragma once
// The box type lives with the maths in Core; physics and rendering share it.
#include "Engine/Core/Bounds.h"
