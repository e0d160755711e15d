#pragma once
#include "Engine/Scene/Behaviour.h"
