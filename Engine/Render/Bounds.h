#pragma once
// Renderers report their world boxes in the same type physics uses.
#include "Engine/Physics/Bounds.h"
