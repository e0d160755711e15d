#pragma once
// The ray type lives with the maths in Core; physics and cameras share it.
#include "Engine/Core/Ray.h"
