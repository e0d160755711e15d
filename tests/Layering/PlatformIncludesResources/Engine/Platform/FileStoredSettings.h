#pragma once
#include "Engine/Resources/IResources.h"
