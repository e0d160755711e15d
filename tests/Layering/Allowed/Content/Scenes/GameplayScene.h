#pragma once
#include "Runtime/Installers/GameplayInstaller.h"
