#pragma once
#include "Engine/Input/InputSystem.h"
