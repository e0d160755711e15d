#pragma once
#include "Engine/DI/Construct.h"
