#pragma once
#include "Runtime/Door/Door.h"
