#include "Content/GameContent.h"

#include "Engine/Host.h"

namespace Content {

void RegisterGameContent(Engine::Host& /*host*/) {}

} // namespace Content
