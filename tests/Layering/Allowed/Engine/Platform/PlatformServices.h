#pragma once
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/Template.h"
#include "Engine/DI/MonoInstaller.h"
