#pragma once
#include "Engine/Host.h"
#include "Engine/Core/Log.h"
