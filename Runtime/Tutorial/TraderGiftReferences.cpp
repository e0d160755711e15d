/*
 * Gathers a series of presence checks into one result: a single failed Require turns Passed false
 * for good, yet later calls still log, so every gap shows up in one start.
 */
#include "Runtime/Tutorial/TraderGiftReferences.h"

#include <utility>

#include "Engine/Core/Log.h"

namespace Runtime::Tutorial {

TraderGiftReferences::TraderGiftReferences(std::string director, std::string objectName)
    : director_(std::move(director)), objectName_(std::move(objectName)) {}

void TraderGiftReferences::Require(const char* field, bool present) {
    if (present) return;
    passed_ = false;
    Engine::Log::Error(director_ + " on '" + objectName_ + "' has no " + field +
                       "; its gift quest stays idle and holds nothing back.");
}

} // namespace Runtime::Tutorial
