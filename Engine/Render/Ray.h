#pragma once
// Camera rays are the same type physics casts.
#include "Engine/Physics/Ray.h"
