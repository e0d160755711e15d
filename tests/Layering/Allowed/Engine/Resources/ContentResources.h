#pragma once
#include "Engine/Platform/IFileSystem.h"
