#pragma once
#include "Engine/Scene/SceneManager.h"
