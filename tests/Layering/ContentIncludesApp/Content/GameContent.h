#pragma once
#include "App/CommandLine.h"
