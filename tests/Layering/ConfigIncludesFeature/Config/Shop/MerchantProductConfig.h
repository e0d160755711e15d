#pragma once
#include "Runtime/Shop/WalletService.h"
