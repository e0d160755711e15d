#pragma once
#include "Runtime/UI/Windows/IWindowsController.h"
