#pragma once
#include "Engine/DI/Container.h"
