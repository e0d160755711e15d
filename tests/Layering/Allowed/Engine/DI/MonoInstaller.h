#pragma once
#include "Engine/Scene/Component.h"
