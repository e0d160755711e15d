/*
 * Builds a single lease with an empty release action, which every UI unlock request shares.
 */
#include "Infrastructure/Services/Inputs/MobileCursorLockService.h"

namespace Infrastructure::Services::Inputs {

MobileCursorLockService::MobileCursorLockService() : NoopScope(Engine::MakeLease([] {})) {}

} // namespace Infrastructure::Services::Inputs
